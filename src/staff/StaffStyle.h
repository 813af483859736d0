#pragma once
#include <string>

#include "engine/Math.h"

// The rank colours every staff picture and name shares (N grey, R green, SR blue, SSR purple,
// UR gold), the same as the sprites' palette.
struct RankColors {
    engine::Color rank_N_color = engine::Color::FromBytes(0x66, 0x70, 0x80);
    engine::Color rank_R_color = engine::Color::FromBytes(0x2d, 0x7d, 0x32);
    engine::Color rank_SR_color = engine::Color::FromBytes(0x1f, 0x57, 0xa6);
    engine::Color rank_SSR_color = engine::Color::FromBytes(0x5e, 0x2a, 0x9e);
    engine::Color rank_UR_color = engine::Color::FromBytes(0xa8, 0x6a, 0x06);

    // The colour of a rank; false (and `out` untouched) for a rank outside the five.
    bool ForRank(const std::string& rank, engine::Color& out) const {
        if (rank == "N")
            out = rank_N_color;
        else if (rank == "R")
            out = rank_R_color;
        else if (rank == "SR")
            out = rank_SR_color;
        else if (rank == "SSR")
            out = rank_SSR_color;
        else if (rank == "UR")
            out = rank_UR_color;
        else
            return false;
        return true;
    }
};
