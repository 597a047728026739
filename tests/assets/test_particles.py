#!/usr/bin/env python3
"""The particle descriptions under assets/particles: each is a plist with the full key set the
engine reads, sane values, and a texture that the asset build makes."""

import os
import plistlib
import unittest

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PARTICLES = os.path.join(ASSETS, "particles")

NUMBER_KEYS = """
    duration angle angleVariance speed speedVariance particleLifespan particleLifespanVariance
    startParticleSize startParticleSizeVariance finishParticleSize finishParticleSizeVariance
    startColorRed startColorGreen startColorBlue startColorAlpha
    startColorVarianceRed startColorVarianceGreen startColorVarianceBlue startColorVarianceAlpha
    finishColorRed finishColorGreen finishColorBlue finishColorAlpha
    finishColorVarianceRed finishColorVarianceGreen finishColorVarianceBlue finishColorVarianceAlpha
    gravityx gravityy radialAcceleration radialAccelVariance tangentialAcceleration tangentialAccelVariance
    sourcePositionx sourcePositiony sourcePositionVariancex sourcePositionVariancey
    rotationStart rotationStartVariance rotationEnd rotationEndVariance
    maxRadius maxRadiusVariance minRadius rotatePerSecond rotatePerSecondVariance
""".split()
INTEGER_KEYS = ["emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"]
GL_BLEND_FACTORS = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308}

# How each effect is used in play: a burst must end by itself (one scene never stops it); the
# shower spray runs until its scene stops it.
EXPECTED = {
    "CowSoundParticels/giftShopSuccessStars.plist": {"finite": True},
    "CowSoundParticels/showerglow.plist": {"finite": False},
}


def descriptions():
    for dirpath, _dirs, files in os.walk(PARTICLES):
        for name in sorted(files):
            if name.endswith(".plist"):
                path = os.path.join(dirpath, name)
                yield os.path.relpath(path, PARTICLES).replace(os.sep, "/"), path


def texture_source(asset):
    """The source file that the asset build turns into this texture, if any."""
    candidates = [os.path.join(ASSETS, "static", asset)]
    if asset.endswith(".png"):
        candidates.append(os.path.join(ASSETS, "pictures", asset[:-4] + ".svg"))
    return next((c for c in candidates if os.path.isfile(c)), None)


class ParticleDescriptionsTest(unittest.TestCase):
    def test_every_description_is_complete_and_sane(self):
        found = dict(descriptions())
        self.assertTrue(set(EXPECTED) <= set(found), f"missing: {set(EXPECTED) - set(found)}")
        for asset, path in found.items():
            with self.subTest(asset=asset):
                with open(path, "rb") as f:
                    d = plistlib.load(f)
                for key in NUMBER_KEYS:
                    self.assertIsInstance(d.get(key), (int, float), key)
                for key in INTEGER_KEYS:
                    self.assertIsInstance(d.get(key), int, key)
                self.assertIn(d["emitterType"], (0, 1))
                self.assertGreater(d["maxParticles"], 0)
                self.assertGreater(d["particleLifespan"], 0)
                self.assertTrue(d["duration"] == -1 or d["duration"] > 0, d["duration"])
                self.assertIn(d["blendFuncSource"], GL_BLEND_FACTORS)
                self.assertIn(d["blendFuncDestination"], GL_BLEND_FACTORS)
                for key in NUMBER_KEYS:
                    if key.startswith(("startColor", "finishColor")) and "Variance" not in key:
                        self.assertTrue(0.0 <= d[key] <= 1.0, key)

                texture = os.path.dirname(asset) + "/" + d["textureFileName"]
                self.assertIsNotNone(texture_source(texture.lstrip("/")),
                                     f"no source for the texture {texture}")

                if asset in EXPECTED:
                    self.assertEqual(d["duration"] > 0, EXPECTED[asset]["finite"], "duration")


if __name__ == "__main__":
    unittest.main()
