// Mesa's llvmpipe off screen (OSMesa), opened at run time so the benchmark
// program builds without it: the baselines of the software 3D device.
#pragma once

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <dlfcn.h>

namespace soft3d_bench {

// Holds one function pointer for each name in TOVA_GL_LIST, null until Open() finds it. The
// pointers lead into the loaded library, so the last call through them must come before this
// struct is destroyed.
struct Mesa {
    void* library = nullptr;
#define TOVA_GL(name) decltype(&::name) name = nullptr;
#define TOVA_GL_LIST                                                                                                  \
    TOVA_GL(OSMesaCreateContextExt) TOVA_GL(OSMesaMakeCurrent) TOVA_GL(OSMesaDestroyContext) TOVA_GL(glViewport)      \
    TOVA_GL(glEnable) TOVA_GL(glDepthFunc) TOVA_GL(glLightfv) TOVA_GL(glLightModelfv) TOVA_GL(glMaterialfv)           \
    TOVA_GL(glShadeModel) TOVA_GL(glGenTextures) TOVA_GL(glBindTexture) TOVA_GL(glTexImage2D)                         \
    TOVA_GL(glTexParameteri) TOVA_GL(glTexEnvi) TOVA_GL(glEnableClientState) TOVA_GL(glVertexPointer)                 \
    TOVA_GL(glNormalPointer) TOVA_GL(glTexCoordPointer) TOVA_GL(glDrawElements) TOVA_GL(glClear)                      \
    TOVA_GL(glClearColor) TOVA_GL(glFinish) TOVA_GL(glPixelStorei) TOVA_GL(glMatrixMode) TOVA_GL(glLoadIdentity)    \
    TOVA_GL(glLoadMatrixf) TOVA_GL(glDeleteTextures)
    // The list is expanded twice, with TOVA_GL meaning a member here and a dlsym lookup in Open(),
    // so a name added to it is both declared and loaded.
    TOVA_GL_LIST
#undef TOVA_GL

    bool Open() {
        library = dlopen("libOSMesa.so.8", RTLD_NOW | RTLD_LOCAL);
        if (!library) library = dlopen("libOSMesa.so", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        bool all = true;
// After the first missing name, && skips the remaining lookups and their pointers stay null, so
// the table is complete only when Open() returns true.
#define TOVA_GL(name) all = all && (name = reinterpret_cast<decltype(name)>(dlsym(library, #name))) != nullptr;
        TOVA_GL_LIST
#undef TOVA_GL
        return all;
    }
    ~Mesa() {
        if (library) dlclose(library);
    }
};

}  // namespace soft3d_bench
