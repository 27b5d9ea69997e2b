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
    shade = np.zeros((HEIGHT, WIDTH))
    # A handful of cumulus clouds: round puffs heaped on a flat, soft base, greyer towards the base.
    centres = [(70, 60), (300, 40), (450, 120), (160, 170), (380, 250), (60, 300), (250, 330)]
    for cx, cy in centres:
        cx += rng.uniform(-15, 15)
        base = cy + rng.uniform(-8, 8) + 14
        half = rng.uniform(40, 70)
        cloud = np.zeros((HEIGHT, WIDTH))
        for _ in range(14):
            u = rng.uniform(-1, 1)
            r = rng.uniform(9, 20) * (1.25 - 0.6 * abs(u))  # bigger puffs in the middle
            px = cx + u * half
            py = base - r * rng.uniform(0.5, 1.1)
            cloud += np.exp(-((xs - px) ** 2 + (ys - py) ** 2) / (2 * r * r)) * rng.uniform(0.7, 1.0)
        cloud *= 1 / (1 + np.exp((ys - base) / 3.0))
        density += cloud
        shade = np.maximum(shade, cloud * np.clip((ys - base + 26) / 26.0, 0, 1))
    alpha = np.clip((density - 0.25) / 1.0, 0, 1)
    alpha = alpha * alpha * (3 - 2 * alpha) * 0.95
    shade = np.clip(shade / np.maximum(density, 1e-6), 0, 1)[..., None]
    cloud_colour = np.array([255.0, 255.0, 255.0]) * (1 - shade * 0.35) + np.array([196.0, 212.0, 232.0]) * (shade * 0.35)
    img = img * (1 - alpha[..., None]) + cloud_colour * alpha[..., None]
    return np.clip(np.floor(img + 0.5), 0, 255).astype(np.uint8)


def sky_jpeg(path_or_file, seed=1977):
    from PIL import Image

    Image.fromarray(sky_rgb(seed), "RGB").save(
        path_or_file, "JPEG", quality=75, subsampling=2, optimize=False, progressive=False
    )
