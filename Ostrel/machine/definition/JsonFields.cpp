/*
 * Parses text and reads single values; a value of the wrong type comes back as nullopt or as no
 * elements, which callers replace by a default.
 */
#include "Ostrel/machine/definition/JsonFields.h"

#include <json/reader.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Ostrel
{

Json::Value ParseJson(const std::string& text)
{
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        throw std::runtime_error(errors);
    return root;
}

std::optional<std::string> StringOf(const Json::Value& value)
{
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

float FiniteFloat(const Json::Value& value)
{
    // The comparison is negated so that NaN, which fails it, throws as well: 1e38 passes, 1e39
    // does not.
    if (!(std::abs(value.asDouble()) <= std::numeric_limits<float>::max()))
        throw std::runtime_error("A number is out of range");
    return value.asFloat();
}

std::optional<glm::vec3> TripleOf(const Json::Value& value)
{
    if (!value.isArray() || value.size() != 3)
        return std::nullopt;
    // Only the shape gives nullopt: a string among the three elements throws in asDouble.
    return glm::vec3(FiniteFloat(value[0]), FiniteFloat(value[1]), FiniteFloat(value[2]));
}

const Json::Value& ElementsOf(const Json::Value& value)
{
    // The result refers to the argument or to jsoncpp's static null, so the argument has to
    // outlive its use.
    return value.isArray() ? value : Json::Value::nullSingleton();
}

} // namespace Ostrel
