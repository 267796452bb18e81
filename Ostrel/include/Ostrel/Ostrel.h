/// The whole public interface of Ostrel.
#pragma once

#include "Ostrel/Base.h"
#include "Ostrel/Toolpath.h"
