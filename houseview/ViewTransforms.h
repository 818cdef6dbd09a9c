// The few transform and vector operations the people device and the 3D
// people code share, over the 3D layer's Transform (row vectors, the
// translation in the fourth row).
#pragma once

#include "tarn/Transform.h"

namespace tova {

void SetIdentity(Transform& transform);
// The matrix as given; the kind becomes general.
void SetMatrix(Transform& transform, const float matrix[4][4]);
// The transpose; only an identity stays of the identity kind.
Transform Transposed(const Transform& transform);
// The inverse; false (and `out` untouched) for a matrix that has none.
bool Inverted(const Transform& transform, Transform& out);
// An orthographic projection: with h = height / 2 and c = h / aspect, x is
// divided by h, y by c, and z runs from near (0) to far (1).
Transform MakeOrthoProjection(float nearZ, float farZ, float height, float aspect);
Vector3 SubtractVectors(const Vector3& a, const Vector3& b);

}  // namespace tova
