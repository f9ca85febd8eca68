#pragma once

// The command line's batch modes, in the order in which their switches decide.
enum class ZRBatchMode { None, TarvikFW, TarvikDrive, MerrixFW, Driver, File };
