#pragma once

// The version of what the sample generator draws. It is raised with every
// change to the pages, shapes, degradation, framing or cuts the generator
// makes, so that a network's report, which records the version its samples
// were made by, shows whether today's generator still makes them: a network
// whose report holds another version (or none) is out of date. The tools'
// tests hold a hash of the drawing sources against the version it was
// raised for, so that a change to them without a new version fails.

namespace ov::samples {

constexpr int kGeneratorVersion = 2;

} // namespace ov::samples
