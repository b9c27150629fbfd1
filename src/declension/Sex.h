#pragma once

// Values as the declension calls return them: 0 female, 1 male, -1 not determined.
enum class Sex { Female = 0, Male = 1, Unknown = -1 };
