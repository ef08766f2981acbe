// bare_loop.cpp: the fastest frame loop the platform allows, for comparison.
//
// Opens the same window as kolvanta (800x600, windowed, title "Vadrosel",
// 16 multisample samples asked for, 8 alpha, 24 depth and 8 stencil bits,
// colour bits left to GLFW) straight through GLFW 3 and then does nothing but
// clear, poll the events, swap and print one line per frame, until Escape is
// down or the window is closed. bench.py counts the lines as frames; the
// first line comes right after the first swap. The GL renderer's name, version and
// sample count go to standard error once, so that the benchmark can name them.
#include <GLFW/glfw3.h>

#include <cstdio>

int main() {
    if (!glfwInit())
        return 1;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, GLFW_DONT_CARE);
    glfwWindowHint(GLFW_GREEN_BITS, GLFW_DONT_CARE);
    glfwWindowHint(GLFW_BLUE_BITS, GLFW_DONT_CARE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_SAMPLES, 16);
    GLFWwindow* window = glfwCreateWindow(800, 600, "Vadrosel", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::fprintf(stderr, "GL_RENDERER: %s\nGL_VERSION: %s\nGL_SAMPLES: %d\n",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)), samples);

    while (!glfwWindowShouldClose(window) && glfwGetKey(window, GLFW_KEY_ESCAPE) != GLFW_PRESS) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwPollEvents();
        glfwSwapBuffers(window);
        std::printf("frame\n");
    }
    glfwTerminate();
    return 0;
}
