# The playfield's background: a light blue sky with soft white clouds.
import numpy as np

WIDTH, HEIGHT = 514, 372


def sky_rgb(seed=1977):
    rng = np.random.RandomState(seed)
    ys, xs = np.mgrid[0:HEIGHT, 0:WIDTH].astype(float)
    t = ys / (HEIGHT - 1)
    top = np.array([105.0, 170.0, 238.0])
    bottom = np.array([196.0, 228.0, 252.0])
    img = top * (1 - t[..., None]) + bottom * t[..., None]

    density = np.zeros((HEIGHT, WIDTH))
    underside = np.zeros((HEIGHT, WIDTH))
    # A handful of clouds, each a cluster of round puffs with a flatter bottom.
    centres = [(70, 60), (300, 40), (450, 120), (160, 170), (380, 250), (60, 300), (250, 330)]
    for cx, cy in centres:
        cx += rng.uniform(-15, 15)
        cy += rng.uniform(-10, 10)
        width = rng.uniform(45, 75)
        for _ in range(9):
            px = cx + rng.uniform(-width, width)
            py = cy + rng.uniform(-12, 6)
            r = rng.uniform(14, 26)
            g = np.exp(-((xs - px) ** 2 + ((ys - py) * 1.25) ** 2) / (2 * r * r))
            density += g * rng.uniform(0.6, 1.0)
            underside += g * np.clip((ys - py) / r, 0, 1)
    alpha = np.clip((density - 0.35) / 0.9, 0, 1)
    alpha = alpha * alpha * (3 - 2 * alpha) * 0.92
    shade = np.clip(underside / np.maximum(density, 1e-6), 0, 1)
    cloud = np.array([255.0, 255.0, 255.0]) * (1 - shade[..., None] * 0.12) + np.array([210.0, 222.0, 238.0]) * (shade[..., None] * 0.12)
    img = img * (1 - alpha[..., None]) + cloud * alpha[..., None]
    return np.clip(np.floor(img + 0.5), 0, 255).astype(np.uint8)


def sky_jpeg(path_or_file, seed=1977):
    from PIL import Image

    Image.fromarray(sky_rgb(seed), "RGB").save(
        path_or_file, "JPEG", quality=75, subsampling=2, optimize=False, progressive=False
    )
