// The movie: eleven runs of 179 rotation steps, a frame after every step.
#pragma once

#include <array>

using Rotation = void (*)();

// The rotation of each run, in playing order: no run for RotateAboutXY, BodyRotateAboutXY last.
extern const std::array<Rotation, 11> MovieRuns;
inline constexpr int kMovieStepsPerRun = 179;

void PlayMovie();
