"""Random key sequences never leave the device in a state a person cannot get out of."""
import random

import pytest

KEYS = ["up", "down", "left", "right", "enter"]


@pytest.mark.parametrize("seed", range(4))
def test_random_keys_then_home(lab, seed):
    rng = random.Random(seed)
    for _ in range(60):
        if rng.random() < 0.1:
            lab.menu(rng.randint(1, 3))
        else:
            lab.key(rng.choice(KEYS))
        assert lab.query("overflows") == 0, "a text reached past the screen's edge"
    lab.wait("2s")
    lab.home()
    lab.wait_until(screen="home", timeout="10s")
