/// The whole public interface of Ostrel.
#pragma once

#include "Ostrel/Base.h"
#include "Ostrel/Camera.h"
#include "Ostrel/Collision.h"
#include "Ostrel/Geometry.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Library.h"
#include "Ostrel/Machine.h"
#include "Ostrel/Meshes.h"
#include "Ostrel/Playback.h"
#include "Ostrel/Session.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/Tools.h"
#include "Ostrel/View.h"
