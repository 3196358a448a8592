// Defaults the sanitizer run-times read at start-up, compiled into every test
// program so that the tests behave the same under CTest, a debugger or by
// hand, without environment variables.

extern "C" {

// Leaks inside system libraries that the tests load (fonts, Qt platform
// plug-ins, the dynamic loader). Never the program's own code.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libQt5Core.so\n"
           "leak:libQt5Gui.so\n"
           "leak:libQt5Widgets.so\n"
           "leak:libdbus-1.so\n"
           "leak:ld-linux-x86-64.so\n";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

} // extern "C"
