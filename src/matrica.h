// matrica.h: small dense matrices of single-precision numbers.
//
// The rotation code of seminarski.cpp builds 4x4 transformation matrices and
// 4x1 columns, multiplies them and reads the results back; this class is all
// it needs and nothing more. Every matrix is a short-lived value inside one
// transformation call: none outlives the call that made it.
//
// Storage. A matrix of dx rows and dy columns holds a table of dx row
// pointers, each to a block of dy floats, obtained by Alokacija as dx + 1
// separate blocks (the table first, then the rows in order). Every element is
// +0.0 after construction and the dimensions never change.
//
// Handing storage on. A matrix is returned by value: a returned temporary is
// built in the receiver's place, while `return m;` of a named local moves it
// (a move that the compiler may elide, but need not), as an explicit
// std::move does. A move hands the blocks over to the new matrix, and the old
// one is left empty, with a null table, and releases nothing. Copying is not
// offered: the program never copies a matrix, and a copy made by accident
// would be a second owner of the same blocks. So every block is released
// exactly once, by the one matrix that owns it when it ends.
//
// Arithmetic. Elements are IEEE single precision. The product forms each term
// m1(i, k) * m2(k, j) in double precision, where the product of two floats is
// exact, adds it to the result element and stores the sum back rounded to
// single precision after every term. The running sum is therefore the
// element itself, not a wider accumulator: (1, 1, 1) times (1, 2^-24, 2^-24)
// is exactly 1, not 1 + 2^-23. The rotation angles of the display depend on
// this rounding, so do not "improve" it.
//
// Checks. Element access checks the row index, then the column index; the
// product checks that the inner dimensions agree. A failed check is a fault
// of this program, never of its input: no key, click or point can reach one.
// It stops the program through the standard assertion report, which names
// the condition, this header and the line. The checks must stay on in every
// build we ship, so NDEBUG is undefined here before <cassert> is read.
//
// Line numbers. The assertion report names the line of each check, and the
// bug reports we have written refer to them (the tests do not):
//     line 103  "x >= 0 && x < dx"  row index of operator()
//     line 104  "y >= 0 && y < dy"  column index of operator()
//     line 110  "m1.dy == m2.dx"    inner dimensions of operator*
// Keep those three lines where they are when editing this file.
#ifndef KOLVANTA_MATRICA_H
#define KOLVANTA_MATRICA_H

#undef NDEBUG
#include <cassert>

class Matrica {
  public:
    int dx;           // number of rows
    int dy;           // number of columns
    float** elementi; // dx row pointers; row x is a block of dy elements

    // A dx-by-dy matrix with every element +0.0.
    Matrica(int rows, int columns) : dx(rows), dy(columns), elementi(nullptr) {
        Alokacija();
        for (int x = 0; x < dx; x++)
            for (int y = 0; y < dy; y++)
                elementi[x][y] = 0.0f;
    }

    // Takes the other matrix's blocks over and leaves it empty. Needed for
    // `return m;` of a named local (the compiler may elide that move, and need
    // not) and for an explicit std::move, which then cannot end in two owners.
    Matrica(Matrica&& m) noexcept : dx(m.dx), dy(m.dy), elementi(m.elementi) {
        m.elementi = nullptr;
    }

    // No copies and no assignment: see "Handing storage on" above.
    Matrica(const Matrica&) = delete;
    Matrica& operator=(const Matrica&) = delete;
    Matrica& operator=(Matrica&&) = delete;

    // Releases each row block in row order, then the table; an emptied
    // matrix releases nothing.
    ~Matrica() {
        if (elementi == nullptr)
            return;
        for (int x = 0; x < dx; x++)
            delete[] elementi[x];
        delete[] elementi;
    }

    // Obtains the table of dx row pointers, then one block of dy elements per
    // row, in row order: dx + 1 blocks in all. The elements are left unset;
    // only the constructor calls this. A failure to obtain storage is not
    // handled here: std::bad_alloc passes to the caller.
    void Alokacija() {
        elementi = new float*[dx];
        for (int x = 0; x < dx; x++)
            elementi[x] = new float[dy];
    }

    // Element in row x, column y, both counted from 0, for reading and
    // writing. Out-of-range indices stop the program; when both are out of
    // range the row check is the one reported. The product below reads the
    // elements directly and does not pay for these checks in its inner loop.
    //
    // Index pairs used by the program: (0..3, 0..3) on 4x4 matrices and
    // (0..3, 0) on 4x1 columns, all constants.
    float& operator()(int x, int y) {
        assert(x >= 0 && x < dx);
        assert(y >= 0 && y < dy);
        return elementi[x][y];
    }
};
// m1 * m2, a new matrix of m1.dx rows and m2.dy columns; rounded per term.
inline Matrica operator*(const Matrica& m1, const Matrica& m2) {
    assert(m1.dy == m2.dx);
    Matrica r(m1.dx, m2.dy);
    for (int i = 0; i < r.dx; i++)
        for (int j = 0; j < r.dy; j++)
            for (int k = 0; k < m1.dy; k++)
                r.elementi[i][j] =
                    static_cast<float>(static_cast<double>(r.elementi[i][j]) +
                                       static_cast<double>(m1.elementi[i][k]) * m2.elementi[k][j]);
    return r;
}

#endif
