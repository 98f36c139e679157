# Types of the Python module quanvex (built from python/quanvex_module.cpp).
import os
from typing import Any, Iterable, Literal, Mapping, Sequence, Tuple, TypedDict, Union

import numpy as np
import numpy.typing as npt

PathLike = Union[str, os.PathLike[str]]
Triple = Union[str, Sequence[float]]

OUTPUT_KINDS: list[str]
TWIN_OUTPUT_KINDS: list[str]

class Face(TypedDict):
    hkl: tuple[float, float, float]
    distance: float
    colour: int
    present: bool
    corners: list[int]

class Polyhedron(TypedDict):
    vertices: npt.NDArray[np.float64]
    faces: list[Face]

IndicesLike = Union[str, Sequence[float]]
TwinOperation = Union[
    tuple[Literal["plane"], IndicesLike],
    tuple[Literal["axis"], IndicesLike],
    tuple[Literal["axis"], IndicesLike, float],
]
Composition = Union[str, Sequence[float], tuple[IndicesLike, float]]

class Facet(TypedDict):
    individual: int
    face: int
    hkl: tuple[float, float, float]
    normal: tuple[float, float, float]
    corners: list[int]

class TwinSolid(TypedDict):
    vertices: npt.NDArray[np.float64]
    facets: list[Facet]
    turns: npt.NDArray[np.float64]
    symmetry: npt.NDArray[np.float64]

class Twin:
    def build(self) -> TwinSolid: ...
    def measure(self) -> dict[str, Any]: ...
    def measure_json(self) -> str: ...
    def write(
        self,
        path: PathLike,
        kind: Literal["image", "stl", "obj", "glb", "stereogram", None] = None,
        *,
        turn: str | None = ...,
        along: Triple | None = ...,
        front: Triple | None = ...,
        clinographic: bool = ...,
        mode: Literal["outline", "visible", "shaded", "colours", None] = ...,
        labels: bool = ...,
        size: int | None = ...,
        background: Literal["white", "black", "none"] = ...,
        scale_bar: bool = ...,
        model_size: float | None = ...,
        forms: bool = ...,
        zones: bool = ...,
        net: float | None = ...,
        projection: Literal["stereographic", "equal-area"] = ...,
        settings: PathLike | None = ...,
    ) -> None: ...
    @property
    def crystal(self) -> Crystal: ...
    @property
    def file(self) -> str: ...
    @property
    def counts(self) -> tuple[int, int, int]: ...

class ParticleAtoms(TypedDict):
    symbols: list[str]
    positions: npt.NDArray[np.float64]
    counts: dict[str, int]
    surface: npt.NDArray[np.bool_]
    cell: npt.NDArray[np.float64]
    scale: float
    diameter: float
    nearest: float
    notes: list[str]
    inputs: list[str]

class Crystal:
    def __init__(self, cell: Sequence[float], faces: Union[Iterable[Sequence[float]], npt.ArrayLike]) -> None: ...
    def expand(self, symbol: str) -> Crystal: ...
    def build(self) -> Polyhedron: ...
    def measure(self) -> dict[str, Any]: ...
    def measure_json(self) -> str: ...
    def write(
        self,
        path: PathLike,
        kind: Literal["image", "stl", "obj", "glb", "stereogram", "screen", "page", "shape", "net", None] = None,
        *,
        turn: str | None = ...,
        along: Triple | None = ...,
        front: Triple | None = ...,
        clinographic: bool = ...,
        mode: Literal["outline", "visible", "shaded", "colours", None] = ...,
        labels: bool = ...,
        perspective: float | None = ...,
        stereo: bool = ...,
        size: int | None = ...,
        background: Literal["white", "black", "none"] = ...,
        scale_bar: bool = ...,
        model_size: float | None = ...,
        forms: bool = ...,
        zones: bool = ...,
        net: float | None = ...,
        projection: Literal["stereographic", "equal-area"] = ...,
        colour: bool = ...,
        title: str = ...,
        paper: Literal["a4", "letter", "a3"] = ...,
        plain: bool = ...,
        settings: PathLike | None = ...,
    ) -> None: ...
    def twin(self, *operations: TwinOperation, composition: Composition | None = None) -> Twin: ...
    def atoms(
        self,
        structure: PathLike,
        size: float | None = None,
        count: int | None = None,
        centre: str | None = None,
        *,
        block: str | None = None,
    ) -> ParticleAtoms: ...
    @property
    def file(self) -> str: ...
    @property
    def cell(self) -> tuple[float, float, float, float, float, float]: ...
    @property
    def symmetry(self) -> str | None: ...
    @property
    def notes(self) -> list[str]: ...
    @property
    def counts(self) -> tuple[int, int, int]: ...

def read(
    path: PathLike,
    *,
    symmetry: str | None = None,
    forms: int | None = None,
    block: str | None = None,
    centring: str | None = None,
) -> Crystal: ...

def habit(
    source: Union[PathLike, Sequence[float], Any],
    space_group: str | None = None,
    forms: int | None = None,
    *,
    block: str | None = None,
    centring: str | None = None,
) -> Crystal: ...

def wulff(
    source: Union[PathLike, Sequence[float], Any],
    energies: Union[Mapping[Union[Sequence[int], str], float], Sequence[Tuple[Sequence[int], float]]],
    *,
    symmetry: str | None = None,
    scale: float = 1.0,
    interface: Tuple[Sequence[int], float] | None = None,
    block: str | None = None,
) -> Crystal: ...

def write_atoms(atoms: ParticleAtoms, path: PathLike, kind: Literal["xyz", "cif", "pdb", None] = None) -> None: ...

def to_ase(atoms: ParticleAtoms) -> Any: ...
