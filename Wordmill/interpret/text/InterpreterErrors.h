#pragma once
// The failure codes of the interpreters, their wrappers and the text tools have their home with the
// library's other codes; this header only leads there.

#include "Wordmill/frame/ErrorCodes.h"
