#pragma once

// The shape of the character classifier tree, the one table its node classes
// are made from: OV_SVM_INNER_NODES lists the 66 inner nodes (number, side A
// child, side B child, by their class names without "CSVM"), OV_SVM_LEAVES
// the 67 leaves (label code, and the side whose text is the code). Side A
// is taken when a node predicts its label A.

// clang-format off
#define OV_SVM_INNER_NODES(X) \
    X(01, 1, _I) \
    X(02, _H, n) \
    X(03, 01, l) \
    X(04, 17, h) \
    X(05, 03, i) \
    X(06, 02, u) \
    X(07, 05, j) \
    X(08, 07, t) \
    X(09, _B, _R) \
    X(10, 08, se) \
    X(11, sh, sn) \
    X(12, 10, _J) \
    X(13, _M, w) \
    X(14, 12, ss) \
    X(15, _F, p) \
    X(16, 14, sr) \
    X(17, b, sf) \
    X(18, 06, 09) \
    X(19, 15, r) \
    X(20, 13, 18) \
    X(21, 19, _E) \
    X(22, 16, sj) \
    X(23, 20, _D) \
    X(24, 22, sl) \
    X(25, 2, z) \
    X(26, _Y, v) \
    X(27, 23, 6) \
    X(28, 7, _T) \
    X(29, 21, 27) \
    X(30, 28, 29) \
    X(31, 11, 24) \
    X(32, f, y) \
    X(33, 04, 30) \
    X(34, 32, 67) \
    X(35, 8, s) \
    X(36, _G, _Q) \
    X(37, 34, k) \
    X(38, 35, 5) \
    X(39, d, q) \
    X(41, 31, 37) \
    X(42, 38, 41) \
    X(43, 42, g) \
    X(44, 36, o) \
    X(45, 43, c) \
    X(46, 44, 45) \
    X(47, 46, m) \
    X(48, 47, 9) \
    X(49, _K, x) \
    X(50, 48, a) \
    X(51, 50, e) \
    X(52, 51, sa) \
    X(53, 26, 52) \
    X(54, 53, _N) \
    X(55, 3, 54) \
    X(56, 49, 55) \
    X(57, 56, si) \
    X(58, 39, _A) \
    X(59, 57, 58) \
    X(60, 59, sq) \
    X(61, 25, 60) \
    X(62, 61, _L) \
    X(63, 4, 62) \
    X(64, sm, st) \
    X(65, 63, sd) \
    X(66, 64, 65) \
    X(67, 33, gs)

#define OV_SVM_LEAVES(X) \
    X(1, A) \
    X(2, A) \
    X(3, A) \
    X(4, A) \
    X(5, A) \
    X(6, A) \
    X(7, A) \
    X(8, A) \
    X(9, A) \
    X(a, A) \
    X(b, A) \
    X(c, A) \
    X(d, A) \
    X(e, A) \
    X(f, A) \
    X(g, A) \
    X(h, A) \
    X(i, A) \
    X(j, A) \
    X(k, A) \
    X(l, A) \
    X(m, A) \
    X(n, A) \
    X(o, B) \
    X(p, B) \
    X(q, B) \
    X(r, B) \
    X(s, B) \
    X(t, B) \
    X(u, B) \
    X(v, B) \
    X(w, B) \
    X(x, B) \
    X(y, B) \
    X(z, B) \
    X(_A, A) \
    X(_B, A) \
    X(_D, A) \
    X(_E, A) \
    X(_F, A) \
    X(_G, A) \
    X(_H, A) \
    X(_I, A) \
    X(_J, A) \
    X(_K, A) \
    X(_L, A) \
    X(_M, A) \
    X(_N, A) \
    X(_Q, A) \
    X(_R, A) \
    X(_T, A) \
    X(_Y, A) \
    X(sa, B) \
    X(sd, B) \
    X(se, B) \
    X(sf, B) \
    X(sh, B) \
    X(si, B) \
    X(sj, B) \
    X(sl, B) \
    X(sm, B) \
    X(sn, B) \
    X(sq, B) \
    X(sr, B) \
    X(ss, B) \
    X(st, B) \
    X(gs, B)
// clang-format on
