"""quentax.dask.price: a Dask DataFrame priced partition by partition, on whatever the current
Dask scheduler is (a distributed cluster when a Client points at its scheduler)."""
import numpy as np

import quentax


def _price_partition(partition, function, arguments, errors, threads):
    f, names, plan = quentax._frame_arguments(partition.columns, function, arguments)
    return quentax._price_frame(partition, function, plan, names, f, errors, threads)


def price(ddf, function, *, errors="nan", threads=1, **arguments):
    """Prices every row of a Dask DataFrame with a worksheet function, as quentax.price does
    for a pandas one: a lazy Series aligned with the frame's index (call .compute()).

    Missing arguments and columns, and columns that hold no numbers, are found here, before
    anything runs; errors="raise" raises when the failing partition is computed.
    """
    # The frame's empty model partition has its columns and dtypes: pricing it checks them all.
    meta = _price_partition(ddf._meta, function, arguments, errors, threads)
    return ddf.map_partitions(_price_partition, function, arguments, errors, threads,
                              meta=meta.astype(object if errors == "codes" else np.float64))


__all__ = ["price"]
