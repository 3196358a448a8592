#pragma once

// The one place that reports an emulated operation the layer does not
// implement. The operation goes on with its fallback result; the warning is
// silenced by OV_NOT_IMPLEMENTED=ignore or ignore_assert, read at each call.

namespace ov {

// True unless OV_NOT_IMPLEMENTED silences the warnings.
bool NotImplementedWarningsEnabled();

// "NOT_IMPLEMENTED_WARN: <subject> at <file>:<line>"
void NotImplementedWarn(const char* subject, const char* file, int line);

// "NOT_IMPLEMENTED_WARN: <file>:<line>"
void NotImplementedWarn(const char* file, int line);

// As NotImplementedWarn, the first time this file and line report: for an
// operation called many times a second (on every clock tick of playback).
void NotImplementedWarnOnce(const char* subject, const char* file, int line);

} // namespace ov
