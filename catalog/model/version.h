/*
 * Holds the program's version number and date as text constants.
 */
#pragma once

#include <string_view>

constexpr std::string_view PROGRAM_VERSION = "5.34";
constexpr std::string_view PROGRAM_DATE = "Oct. 10, 1994";
