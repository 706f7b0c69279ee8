// SPDX-License-Identifier: Apache-2.0
/*
 * The version of the library, its tool and its packages: the one place it is
 * written (the build reads it from here). The Windows version resource and
 * the shared library's name are derived from it. Plain C; kavrel.h includes
 * it, and the tool reads its version here without the C interface.
 */
#ifndef KAVREL_VERSION_H
#define KAVREL_VERSION_H

#define KAVREL_VERSION_MAJOR 1
#define KAVREL_VERSION_MINOR 0
#define KAVREL_VERSION_PATCH 0
#define KAVREL_VERSION_TWEAK 1
#define KAVREL_STRINGIFY_(x) #x
#define KAVREL_STRINGIFY(x) KAVREL_STRINGIFY_(x)
/* "1.0.0.1" */
#define KAVREL_VERSION                                                                                        \
  KAVREL_STRINGIFY(KAVREL_VERSION_MAJOR)                                                                      \
  "." KAVREL_STRINGIFY(KAVREL_VERSION_MINOR) "." KAVREL_STRINGIFY(KAVREL_VERSION_PATCH) "." KAVREL_STRINGIFY( \
      KAVREL_VERSION_TWEAK)

#endif /* KAVREL_VERSION_H */
