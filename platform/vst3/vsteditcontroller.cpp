#include "platform/vst3/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

EditController::EditController() = default;

EditController::~EditController()
{
    if (componentHandler)
        componentHandler->release();
}

tresult EditController::beginEdit(ParamID tag)
{
    return componentHandler ? componentHandler->beginEdit(tag) : kResultFalse;
}

tresult EditController::performEdit(ParamID tag, ParamValue valueNormalized)
{
    return componentHandler ? componentHandler->performEdit(tag, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID tag)
{
    return componentHandler ? componentHandler->endEdit(tag) : kResultFalse;
}

tresult PLUGIN_API EditController::initialize(FUnknown* context)
{
    return ComponentBase::initialize(context);
}

tresult PLUGIN_API EditController::terminate()
{
    parameters.removeAll();
    setComponentHandler(nullptr);
    return ComponentBase::terminate();
}

tresult PLUGIN_API EditController::setComponentState(IBStream* state)
{
    (void)state;
    return kNotImplemented;
}

tresult PLUGIN_API EditController::setState(IBStream* state)
{
    (void)state;
    return kNotImplemented;
}

tresult PLUGIN_API EditController::getState(IBStream* state)
{
    (void)state;
    return kNotImplemented;
}

int32 PLUGIN_API EditController::getParameterCount()
{
    return parameters.getParameterCount();
}

tresult PLUGIN_API EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    const Parameter* parameter = parameters.getParameterByIndex(paramIndex);
    if (!parameter)
        return kResultFalse;
    info = parameter->getInfo();
    return kResultTrue;
}

tresult PLUGIN_API EditController::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string)
{
    const Parameter* parameter = parameters.getParameter(tag);
    if (!parameter || !string)
        return kResultFalse;
    parameter->toString(valueNormalized, string);
    return kResultTrue;
}

tresult PLUGIN_API EditController::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized)
{
    const Parameter* parameter = parameters.getParameter(tag);
    if (!parameter)
        return kResultFalse;
    return parameter->fromString(string, valueNormalized) ? kResultTrue : kResultFalse;
}

ParamValue PLUGIN_API EditController::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    const Parameter* parameter = parameters.getParameter(tag);
    return parameter ? parameter->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API EditController::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    const Parameter* parameter = parameters.getParameter(tag);
    return parameter ? parameter->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API EditController::getParamNormalized(ParamID tag)
{
    const Parameter* parameter = parameters.getParameter(tag);
    return parameter ? parameter->getNormalized() : 0.0;
}

tresult PLUGIN_API EditController::setParamNormalized(ParamID tag, ParamValue value)
{
    Parameter* parameter = parameters.getParameter(tag);
    if (!parameter)
        return kResultFalse;
    parameter->setNormalized(value);
    return kResultTrue;
}

tresult PLUGIN_API EditController::setComponentHandler(IComponentHandler* handler)
{
    if (handler == componentHandler)
        return kResultTrue;
    if (handler)
        handler->addRef();
    if (componentHandler)
        componentHandler->release();
    componentHandler = handler;
    return kResultTrue;
}

IPlugView* PLUGIN_API EditController::createView(FIDString name)
{
    (void)name;
    return nullptr;
}

tresult PLUGIN_API EditController::setKnobMode(KnobMode mode)
{
    hostKnobMode = mode;
    return kResultTrue;
}

tresult PLUGIN_API EditController::openHelp(TBool onlyCheck)
{
    (void)onlyCheck;
    return kResultFalse;
}

tresult PLUGIN_API EditController::openAboutBox(TBool onlyCheck)
{
    (void)onlyCheck;
    return kResultFalse;
}

tresult PLUGIN_API EditController::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, IEditController::iid, IEditController)
    QUERY_INTERFACE(queryIid, obj, IEditController2::iid, IEditController2)
    return ComponentBase::queryInterface(queryIid, obj);
}

EditControllerEx1::EditControllerEx1() = default;

int32 PLUGIN_API EditControllerEx1::getUnitCount()
{
    return 1;
}

tresult PLUGIN_API EditControllerEx1::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex != 0)
        return kResultFalse;
    info = UnitInfo{};
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    const char16 root[] = u"Root";
    for (size_t i = 0; i < std::size(root); ++i)
        info.name[i] = root[i];
    info.programListId = kNoProgramListId;
    return kResultTrue;
}

int32 PLUGIN_API EditControllerEx1::getProgramListCount()
{
    return 0;
}

tresult PLUGIN_API EditControllerEx1::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    (void)listIndex;
    (void)info;
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    (void)listId;
    (void)programIndex;
    (void)name;
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                                     String128 attributeValue)
{
    (void)listId;
    (void)programIndex;
    (void)attributeId;
    (void)attributeValue;
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::hasProgramPitchNames(ProgramListID listId, int32 programIndex)
{
    (void)listId;
    (void)programIndex;
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                          String128 name)
{
    (void)listId;
    (void)programIndex;
    (void)midiPitch;
    (void)name;
    return kResultFalse;
}

UnitID PLUGIN_API EditControllerEx1::getSelectedUnit()
{
    return selectedUnit;
}

tresult PLUGIN_API EditControllerEx1::selectUnit(UnitID unitId)
{
    if (unitId != kRootUnitId)
        return kResultFalse;
    selectedUnit = unitId;
    return kResultTrue;
}

tresult PLUGIN_API EditControllerEx1::getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                                   UnitID& unitId)
{
    (void)type;
    (void)dir;
    (void)busIndex;
    (void)channel;
    (void)unitId;
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data)
{
    (void)listOrUnitId;
    (void)programIndex;
    (void)data;
    return kNotImplemented;
}

tresult PLUGIN_API EditControllerEx1::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, IUnitInfo::iid, IUnitInfo)
    return EditController::queryInterface(queryIid, obj);
}

} // namespace Vst
} // namespace Steinberg
