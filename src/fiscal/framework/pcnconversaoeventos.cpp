// Event types: the code of each member (indexed by ordinal), the short names, and the process-wide
// registry of the event-code readers of each document kind.

#include "fiscal/framework/pcnconversao.h"

#include <mutex>

namespace {

// One code per member, in member order; taken by position. Codes shared by several members:
// "110112" teEncerramento / teCancSubst, "110115" teNaoEmbarque / teInclusaoDFe,
// "110116" teAlteracaoPoltrona / tePagamentoOperacao, "110117" teExcessoBagagem / teConfirmaServMDFe,
// "240140" teCTeSubstituicao / teAutorizadoSubstituicao, "240150" teCTeAnulacao / teAutorizadoAjuste,
// "240170" teLiberacaoPrazoCanc / teLiberacaoPrazoCancelado.
constexpr QStringView kTpEventoCodigos[] = {
    u"-99999", // teNaoMapeado
    u"110110", // teCCe
    u"110111", // teCancelamento
    u"210200", // teManifDestConfirmacao
    u"210210", // teManifDestCiencia
    u"210220", // teManifDestDesconhecimento
    u"210240", // teManifDestOperNaoRealizada
    u"110112", // teEncerramento
    u"110113", // teEPEC
    u"110114", // teInclusaoCondutor
    u"110160", // teMultiModal
    u"310620", // teRegistroPassagem
    u"510620", // teRegistroPassagemBRId
    u"110140", // teEPECNFe
    u"610600", // teRegistroCTe
    u"610501", // teRegistroPassagemNFeCancelado
    u"610550", // teRegistroPassagemNFeRFID
    u"610601", // teCTeCancelado
    u"610611", // teMDFeCancelado
    u"990900", // teVistoriaSuframa
    u"111500", // tePedProrrog1
    u"111501", // tePedProrrog2
    u"111502", // teCanPedProrrog1
    u"111503", // teCanPedProrrog2
    u"411500", // teEventoFiscoPP1
    u"411501", // teEventoFiscoPP2
    u"411502", // teEventoFiscoCPP1
    u"411503", // teEventoFiscoCPP2
    u"610500", // teRegistroPassagemNFe
    u"990910", // teConfInternalizacao
    u"000000", // teCTeAutorizado
    u"610610", // teMDFeAutorizado
    u"610110", // tePrestDesacordo
    u"110170", // teGTV
    u"310610", // teMDFeAutorizado2
    u"110115", // teNaoEmbarque
    u"310611", // teMDFeCancelado2
    u"610614", // teMDFeAutorizadoComCTe
    u"610510", // teRegPasNfeProMDFe
    u"610514", // teRegPasNfeProMDFeCte
    u"610554", // teRegPasAutMDFeComCte
    u"610615", // teCancelamentoMDFeAutComCTe
    u"790700", // teAverbacaoExportacao
    u"240130", // teAutCteComplementar
    u"240131", // teCancCteComplementar
    u"240140", // teCTeSubstituicao
    u"240150", // teCTeAnulacao
    u"240160", // teLiberacaoEPEC
    u"240170", // teLiberacaoPrazoCanc
    u"440130", // teAutorizadoRedespacho
    u"440140", // teautorizadoRedespIntermed
    u"440150", // teAutorizadoSubcontratacao
    u"440160", // teautorizadoServMultimodal
    u"110112", // teCancSubst
    u"110116", // teAlteracaoPoltrona
    u"110180", // teComprEntrega
    u"110181", // teCancComprEntrega
    u"110115", // teInclusaoDFe
    u"240140", // teAutorizadoSubstituicao
    u"240150", // teAutorizadoAjuste
    u"240170", // teLiberacaoPrazoCancelado
    u"110116", // tePagamentoOperacao
    u"110117", // teExcessoBagagem
    u"310112", // teEncerramentoFisco
    u"110130", // teComprEntregaNFe
    u"110131", // teCancComprEntregaNFe
    u"110150", // teAtorInteressadoNFe
    u"610130", // teComprEntregaCTe
    u"610131", // teCancComprEntregaCTe
    u"110117", // teConfirmaServMDFe
    u"110118", // teAlteracaoPagtoServMDFe
    u"610111", // teCancPrestDesacordo
    u"110190", // teInsucessoEntregaCTe
    u"110191", // teCancInsucessoEntregaCTe
};
static_assert(std::size(kTpEventoCodigos) == kTpcnTpEventoCount);

// Short names; the nine members without one (teComprEntrega, teCancComprEntrega, teInclusaoDFe,
// teAutorizadoSubstituicao, teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao,
// teConfirmaServMDFe, teAlteracaoPagtoServMDFe) have no row.
constexpr CodeRow<TpcnTpEvento> kTpEventoNomes[] = {
    {teNaoMapeado, u"NaoMapeado"},
    {teCCe, u"CCe"},
    {teCancelamento, u"Cancelamento"},
    {teManifDestConfirmacao, u"ManifDestConfirmacao"},
    {teManifDestCiencia, u"ManifDestCiencia"},
    {teManifDestDesconhecimento, u"ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, u"ManifDestOperNaoRealizada"},
    {teEncerramento, u"Encerramento"},
    {teEPEC, u"EPEC"},
    {teInclusaoCondutor, u"InclusaoCondutor"},
    {teMultiModal, u"MultiModal"},
    {teRegistroPassagem, u"RegistroPassagem"},
    {teRegistroPassagemBRId, u"RegistroPassagemBRId"},
    {teEPECNFe, u"EPECNFe"},
    {teRegistroCTe, u"RegistroCTe"},
    {teRegistroPassagemNFeCancelado, u"RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, u"RegistroPassagemNFeRFID"},
    {teCTeCancelado, u"CTeCancelado"},
    {teMDFeCancelado, u"MDFeCancelado"},
    {teVistoriaSuframa, u"VistoriaSuframa"},
    {tePedProrrog1, u"PedProrrog1"},
    {tePedProrrog2, u"PedProrrog2"},
    {teCanPedProrrog1, u"CanPedProrrog1"},
    {teCanPedProrrog2, u"CanPedProrrog2"},
    {teEventoFiscoPP1, u"EventoFiscoPP1"},
    {teEventoFiscoPP2, u"EventoFiscoPP2"},
    {teEventoFiscoCPP1, u"EventoFiscoCPP1"},
    {teEventoFiscoCPP2, u"EventoFiscoCPP2"},
    {teRegistroPassagemNFe, u"RegistroPassagemNFe"},
    {teConfInternalizacao, u"ConfInternalizacao"},
    {teCTeAutorizado, u"CTeAutorizado"},
    {teMDFeAutorizado, u"MDFeAutorizado"},
    {tePrestDesacordo, u"PrestDesacordo"},
    {teGTV, u"GTV"},
    {teMDFeAutorizado2, u"MDFeAutorizado2"},
    {teNaoEmbarque, u"NaoEmbarque"},
    {teMDFeCancelado2, u"MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, u"MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, u"RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, u"RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, u"RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, u"CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, u"AverbacaoExportacao"},
    {teAutCteComplementar, u"AutCteComplementar"},
    {teCancCteComplementar, u"CancCteComplementar"},
    {teCTeSubstituicao, u"CTeSubstituicao"},
    {teCTeAnulacao, u"CTeAnulacao"},
    {teLiberacaoEPEC, u"LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, u"LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, u"AutorizadoRedespacho"},
    {teautorizadoRedespIntermed, u"AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, u"AutorizadoSubcontratacao"},
    {teautorizadoServMultimodal, u"AutorizadoServMultimodal"},
    {teCancSubst, u"CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, u"AlteracaoPoltrona"},
    {teExcessoBagagem, u"ExcessoBagagem"},
    {teEncerramentoFisco, u"EncerramentoFisco"},
    {teComprEntregaNFe, u"ComprEntregaNFe"},
    {teCancComprEntregaNFe, u"CancComprEntregaNFe"},
    {teAtorInteressadoNFe, u"AtorInteressadoNFe"},
    {teComprEntregaCTe, u"ComprEntregaCTe"},
    {teCancComprEntregaCTe, u"CancComprEntregaCTe"},
    {teCancPrestDesacordo, u"CancPrestDesacordo"},
    {teInsucessoEntregaCTe, u"InsucessoEntregaCTe"},
    {teCancInsucessoEntregaCTe, u"CancInsucessoEntregaCTe"},
};
static_assert(std::size(kTpEventoNomes) == 65);

struct Registro {
    std::mutex mutex;
    QList<TStrToTpEventoDFe> entradas;
};

Registro& registro()
{
    static Registro r;
    return r;
}

} // namespace

QString TpEventoToStr(TpcnTpEvento tpEvento)
{
    return EnumeradoToStr2(tpEvento, kTpEventoCodigos);
}

QString TpEventoToDescStr(TpcnTpEvento tpEvento)
{
    return EnumeradoToStr<TpcnTpEvento>(tpEvento, kTpEventoNomes);
}

void RegisterStrToTpEventoDFe(TStrToTpEventoMethod method, const QString& dfe)
{
    const QString nome = dfe.toUpper();
    Registro& r = registro();
    const std::lock_guard lock(r.mutex);
    for (const TStrToTpEventoDFe& e : r.entradas) {
        if (e.NomeDFe == nome)
            return;
    }
    r.entradas.append({method, nome});
}

TpcnTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& dfe)
{
    const QString nome = dfe.toUpper();
    TStrToTpEventoMethod method = nullptr;
    {
        Registro& r = registro();
        const std::lock_guard lock(r.mutex);
        for (const TStrToTpEventoDFe& e : r.entradas) {
            if (e.NomeDFe == nome)
                method = e.StrToTpEventoMethod;
        }
    }
    if (!method) {
        ok = false;
        return teNaoMapeado;
    }
    return method(ok, s);
}

QList<TStrToTpEventoDFe> StrToTpEventoDFeList()
{
    Registro& r = registro();
    const std::lock_guard lock(r.mutex);
    return r.entradas;
}
