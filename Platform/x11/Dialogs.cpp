/*
 * Shows the save and colour dialogs by running zenity as a child process and reading its answer
 * from a pipe. The calling thread blocks until the user answers or a stop is requested, which
 * wakes the read and kills the child. Cancelling, stopping and failing to start all give the
 * caller an empty optional.
 */
#include "Platform/Dialogs.h"

#include "Platform/WindowSystem.h"
#include "Platform/x11/Wakeup.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace Platform
{
namespace
{

/// Starts zenity, without a shell, with its standard output on `output`.
std::optional<pid_t> StartZenity(std::vector<std::string> arguments, int output)
{
    // The program's own name comes first, by convention. The pointers taken below refer into these
    // strings, so the vector must not change after them.
    arguments.insert(arguments.begin(), "zenity");
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard output stays open in the child, while the pipe's original ends close
    // there through O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t process = 0;
    const int error = posix_spawnp(&process, pointers.front(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    if (error == 0)
        return process;
    ReportError(error, "Could not show the dialog: zenity did not start");
    return std::nullopt;
}

/// Everything up to the end of the input, or nothing when `stop` comes first.
std::optional<std::string> ReadToEnd(int input, const std::stop_token& stop)
{
    const X11::Wakeup wakeup;
    // Declared after the wakeup, so that it is unregistered before the wakeup goes. If the stop
    // has already been requested, it signals at once.
    const std::stop_callback onStop(stop, [&wakeup] { wakeup.Signal(); });

    std::string text;
    while (!stop.stop_requested())
    {
        if (!wakeup.WaitForInput(input))
            continue;

        std::array<char, 512> chunk;
        const ssize_t count = read(input, chunk.data(), chunk.size());
        if (count > 0)
            text.append(chunk.data(), count);
        else if (count == 0 || errno != EINTR)
            return text;
    }
    return std::nullopt;
}

/// The line that zenity prints when the user accepts; it prints nothing otherwise.
std::optional<std::string> RunZenity(std::vector<std::string> arguments, const std::stop_token& stop)
{
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    const auto [readEnd, writeEnd] = pipeEnds;

    const std::optional<pid_t> process = StartZenity(std::move(arguments), writeEnd);
    // The pipe reports its end only when no writer is left. With this copy open, the read would
    // not finish after zenity exits.
    close(writeEnd);
    std::optional<std::string> answer = process ? ReadToEnd(readEnd, stop) : std::nullopt;
    close(readEnd);
    if (!process)
        return std::nullopt;

    // No answer means a stop. Without the kill, the wait below would last until the user closes
    // the dialog.
    if (!answer)
        kill(*process, SIGKILL);
    int status = 0;
    // Collects the child in every case, so that it does not remain as a zombie. A signal may
    // interrupt the wait, which then starts again.
    while (waitpid(*process, &status, 0) < 0 && errno == EINTR)
        continue;

    if (answer && answer->ends_with('\n'))
        answer->pop_back();
    // A killed child has a nonzero status as well.
    return status == 0 && answer && !answer->empty() ? answer : std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> AskSavePath(const FileFilter& filter, std::stop_token stop)
{
    return RunZenity({"--file-selection", "--save", "--confirm-overwrite",
                      "--file-filter=" + filter.name + " | " + filter.pattern, "--file-filter=All Files (*.*) | *"},
                     stop);
}

std::optional<Rgb8> AskColor(Rgb8 initial, const CustomColors&, std::stop_token stop)
{
    // zenity takes no custom colours.
    const std::string color = "rgb(" + std::to_string(initial.red) + "," + std::to_string(initial.green) + "," +
                              std::to_string(initial.blue) + ")";
    const std::optional<std::string> answer = RunZenity({"--color-selection", "--color=" + color}, stop);

    // The answer is "rgb(r,g,b)" or "rgba(r,g,b,a)".
    Rgb8 picked;
    // The set skips the letters before the bracket: "rgba(10,20,30,0.5)" yields 10, 20 and 30, and
    // the alpha is left unread. Fewer than three numbers count as no choice.
    if (answer &&
        std::sscanf(answer->c_str(), "%*[rgba](%hhu,%hhu,%hhu", &picked.red, &picked.green, &picked.blue) == 3)
        return picked;
    return std::nullopt;
}

} // namespace Platform
