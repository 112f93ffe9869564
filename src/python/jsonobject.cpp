#include "python/jsonobject.h"

#include <cmath>

namespace lumetra::python {

namespace py = pybind11;

py::object TextToPython(const std::string& text) {
    PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(decoded);
}

py::object JsonToPython(const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::object: {
        py::dict object;
        for (const auto& [key, item] : value.items()) object[TextToPython(key)] = JsonToPython(item);
        return object;
    }
    case Type::array: {
        py::list array(value.size());
        size_t index = 0;
        for (const auto& item : value) array[index++] = JsonToPython(item);
        return array;
    }
    case Type::string:
        return TextToPython(value.get_ref<const std::string&>());
    case Type::boolean:
        return py::bool_(value.get<bool>());
    case Type::number_integer:
        return py::int_(value.get<int64_t>());
    case Type::number_unsigned:
        return py::int_(value.get<uint64_t>());
    case Type::number_float:
        // Not-a-number and the infinities are written as null.
        if (!std::isfinite(value.get<double>())) return py::none();
        return py::float_(value.get<double>());
    case Type::null:
    case Type::binary:
    case Type::discarded:
        break;
    }
    return py::none();
}

}  // namespace lumetra::python
