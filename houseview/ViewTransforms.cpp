/*
 * Sets, transposes, inverts and builds 4x4 matrices, marking a result as identity only when that
 * is certain and as general otherwise.
 */
#include "houseview/ViewTransforms.h"

namespace tova {

void SetIdentity(Transform& transform) { transform = Transform{}; }

void SetMatrix(Transform& transform, const float matrix[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) transform.m[r][c] = matrix[r][c];
  transform.kind = kTransformGeneral;
}

Transform Transposed(const Transform& transform) {
  Transform out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = transform.m[c][r];
  out.kind = transform.kind == kTransformIdentity ? kTransformIdentity : kTransformGeneral;
  return out;
}

bool Inverted(const Transform& transform, Transform& out) {
  // Inverts into a local, so out keeps its value when Invert throws and may be the same object as
  // transform.
  Transform inverse;
  try {
    Invert(transform.m, inverse.m);
  } catch (const char*) {
    return false;
  }
  inverse.kind = transform.kind == kTransformIdentity ? kTransformIdentity : kTransformGeneral;
  out = inverse;
  return true;
}

Transform MakeOrthoProjection(float nearZ, float farZ, float height, float aspect) {
  const float h = height / 2, c = h / aspect;
  Transform t;
  for (auto& row : t.m)
    for (float& v : row) v = 0;
  // The matrix is scaled by c * h, which dividing by w (also c * h) takes out again. A point at z
  // = nearZ gets a z sum of 0, one at z = farZ gets c * h, hence 1.
  t.m[0][0] = c;
  t.m[1][1] = h;
  t.m[2][2] = c * h / (farZ - nearZ);
  t.m[3][2] = -(c * h * nearZ) / (farZ - nearZ);
  t.m[3][3] = c * h;
  t.kind = kTransformGeneral;
  return t;
}

Vector3 SubtractVectors(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace tova
