"""Reads a program's resources, as the system's loader finds them."""

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def resources(pe, kind):
    """{id: [(language, bytes)]} for one resource type of a pefile.PE."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                found.setdefault(named.id, []).append(
                    (language.id, pe.get_data(data.OffsetToData, data.Size)))
    return found
