// A fixture that gives every test the program's start-up state and puts the
// globals back afterwards, so that tests can run in one process in any order.
#ifndef KOLVANTA_TESTS_SCENE_GUARD_H
#define KOLVANTA_TESTS_SCENE_GUARD_H

#include "seminarski.h"

#include <gtest/gtest.h>

#include <algorithm>

class SceneGuard {
  public:
    SceneGuard() { Save(); }
    ~SceneGuard() { Restore(); }

  private:
    struct State {
        bool running;
        Point a, b, c, q, r, ar, br, cr, qr, rr, t1, t2;
        int status, demoOn, demoCount;
        unsigned int demoStep;
        Point* links[5];
        Point hr6, hr7, cursor;
        int index, xangle, yangle;
        double fxangle, fyangle;
    } s_;

    void Save() {
        s_ = State{Running, A,         B,        C,       Q,      R,   AR,
                   BR,      CR,        QR,       RR,      T1,     T2,  StatusPreseka,
                   DemoOn,  DemoCount, DemoStep, {},      HR6,    HR7, Cursor,
                   Index,   xangle,    yangle,   fxangle, fyangle};
        std::copy(Links, Links + 5, s_.links);
    }
    void Restore() {
        Running = s_.running;
        A = s_.a, B = s_.b, C = s_.c, Q = s_.q, R = s_.r;
        AR = s_.ar, BR = s_.br, CR = s_.cr, QR = s_.qr, RR = s_.rr;
        T1 = s_.t1, T2 = s_.t2;
        StatusPreseka = s_.status, DemoOn = s_.demoOn, DemoCount = s_.demoCount;
        DemoStep = s_.demoStep;
        std::copy(s_.links, s_.links + 5, Links);
        HR6 = s_.hr6, HR7 = s_.hr7, Cursor = s_.cursor;
        Index = s_.index, xangle = s_.xangle, yangle = s_.yangle;
        fxangle = s_.fxangle, fyangle = s_.fyangle;
    }
};

// Base for tests that change the globals: restores them after each test.
class SceneTest : public ::testing::Test {
  private:
    SceneGuard guard_;
};

#endif
