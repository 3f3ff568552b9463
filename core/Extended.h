#pragma once

#include "X87Extended.h"

// The one extended type every calculation of the core goes through.
using Extended = X87Extended;
