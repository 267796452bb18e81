#pragma once

#include <glm/vec3.hpp>
#include <json/value.h>

#include <optional>
#include <string>

/// Reading machine documents, in which a key of the wrong type counts as missing. A value that has the right shape but
/// cannot be converted throws.
namespace Ostrel
{

/// Comments are allowed. Throws std::runtime_error with the parser's message.
Json::Value ParseJson(const std::string& text);

std::optional<std::string> StringOf(const Json::Value& value);

/// Throws when the number is beyond single precision.
float FiniteFloat(const Json::Value& value);

/// An array of exactly three numbers; null reads as 0.
std::optional<glm::vec3> TripleOf(const Json::Value& value);

/// The value when it is an array, else one without elements.
const Json::Value& ElementsOf(const Json::Value& value);

} // namespace Ostrel
