#pragma once

#include <glm/vec3.hpp>

#include <filesystem>
#include <stop_token>
#include <string>

/// The view's modal dialogs. Each blocks until the user answers or `stop` is requested, so hold no lock.
namespace Ostrel
{

/// Asks for a file to write, and makes sure that it ends in `extension`, such as ".stl". Empty when cancelled.
std::filesystem::path ShowSaveFileDialog(const std::string& description, const std::string& extension,
                                         std::stop_token stop = {});

/// Asks for a colour, offering the current stock palette among the custom colours. Gives `initial` back, exactly, when
/// the user cancels or keeps it.
glm::vec3 PickColor(const glm::vec3& initial, std::stop_token stop = {});

} // namespace Ostrel
