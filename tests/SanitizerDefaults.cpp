// Defaults the sanitizer run-times read at start-up, compiled into every test
// program so that the tests behave the same under CTest, a debugger or by
// hand, without environment variables.

extern "C" {

// Leaks allocated inside system libraries that the tests load (fonts, the
// session bus, the dynamic loader, SANE's test scanner, whose reader keeps
// a buffer per opened device). LeakSanitizer matches a pattern against
// every frame of the allocation's stack, so no pattern names a library
// that calls back into the program (Qt's event dispatch, signals and
// dialog loops): the program's own leaks must stay visible.
//
// Qt's own one-time allocations are named by the Qt function that makes
// them (the stacks end inside Qt, which keeps no frame pointers): the
// screen that the headless platform plug-in adds and never deletes, with
// the private parts and guarded-pointer records of its objects. A QObject
// the program leaks is still reported through its own allocation.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:ld-linux-x86-64.so\n"
           "leak:libsane-test.so\n"
           "leak:libqoffscreen.so\n"
           "leak:amsynth_vst.so\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QObject::QObject\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

} // extern "C"
