#pragma once
// TCTeW (unit pcteCTeW): writes one cte::TCTe as the XML of a CT-e (model 57), CT-e OS (67) or
// GTV-e (64) in layout 2.00, 3.00 or 4.00 through its own TGerador. Data problems never raise: each
// becomes one alert of Gerador().ListaDeAlertas() and the text is written to its end; GerarXml is
// true only when no alert arose. A version number that names no layout is one alert and no text.
// Layout 3.00 is written as 4.00 wherever the two agree; each group says where they part.
//
// The writer computes the access key and writes back infCTe.Id, ide.cCT (a code 0 is drawn once and
// kept) and ide.cDV, so a second run gives the same bytes. Dates carry the offset of the writer's own
// TTimeZoneConf (a date read with an offset is written back as that moment), never the process-wide
// setting. The CSRT enters only its hash over the key; it is never written nor put in an alert.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QString>

#include <memory>

namespace cte {

// The options of the CT-e writer (distinct from the generic writer's options).
class TCTeWOpcoes {
public:
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
};

class TCTeW {
public:
    explicit TCTeW(TCTe *AOwner);
    ~TCTeW();
    TCTeW(const TCTeW &) = delete;
    TCTeW &operator=(const TCTeW &) = delete;

    TGerador &Gerador() { return *FGerador; }
    TCTe &CTe() { return *FCTe; }
    TCTeWOpcoes &Opcoes() { return FOpcoes; }
    // The writer's own time-zone setting (copied in by the component before writing).
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }
    TVersaoCTe VersaoDF() const { return FVersaoDF; }

    int IdCSRT = 0;
    QString CSRT; // secret: only its hash over the key is written

    bool GerarXml();
    // The digits of infCTe.Id followed by "-cte.xml".
    QString ObterNomeArquivo() const;
    // The 44-digit key of the last GerarXml.
    const QString &Chave() const { return FChaveCTe; }

private:
    struct Participante;
    struct IdsParticipante;
    // frame and identification
    void GerarInfCTe();
    void GerarIde();
    void GerarTomaPapel();
    void GerarTomaCompleto();
    void GerarCompl();
    void GerarFluxo();
    void GerarEntrega();
    void GerarObs(const TCTeLista<TObsContCollectionItem> &lista, bool fisco);
    void GerarEmit();
    void GerarParticipante(const Participante &p, const IdsParticipante &ids);
    void GerarToma();
    void GerarRem();
    void GerarExped();
    void GerarReceb();
    void GerarDest();
    void GerarIE(const char *id, const QString &ie);
    void GerarCNPJCPF(const char *idCNPJ, const char *idCPF, const QString &doc, int cPais);
    void AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                            const QString &vxMun, int vcMun);
    void GerarAssinatura();
    QString Protocolo() const;
    // values and taxes
    void GerarVPrest();
    void GerarImp();
    void GerarICMS();
    void GerarICMSUFFim();
    void GerarInfTribFed();
    // content and closing groups
    void GerarInfCTeNorm();
    void GerarInfCarga();
    void GerarInfDoc();
    void GerarUnidades(const TCTeLista<TinfUnidTranspCollectionItem> &transp,
                       const TCTeLista<TinfUnidCargaCollectionItem> &carga);
    void GerarUnidCarga(const TinfUnidCargaCollectionItem &u);
    void GerarLacres(const char *grupo, const TCTeLista<TLacreCollectionItem> &l);
    void GerarDocAnt();
    void GerarSeg();
    void GerarInfModal();
    void GerarRodo();
    void GerarRodoOS();
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();
    void GerarDuto();
    void GerarMultimodal();
    void GerarVeicNovos();
    void GerarCobr();
    void GerarInfCteSub();
    void GerarInfGlobalizado();
    void GerarInfServVinc();
    void GerarInfServico();
    void GerarInfDocRef();
    void GerarInfGTVe();
    void GerarInfCteComp();
    void GerarInfCteAnu();
    void GerarPeri();
    void GerarFerroEnv();
    void GerarRodoVeiculos();
    void GerarautXML();
    void GerarinfRespTec();
    void GerarinfPercurso();
    void GerarEndereco(const char *grupo, const TEnderEmit &e);
    void GerardetGTV();

    // field helpers over the generic writer
    void wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc);
    void wNum(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc);
    void wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc);
    void wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
              const char *desc);
    void wQtd(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
              const char *desc);
    void wData(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc);
    void wDataHora(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc);
    // A date-time as the layout takes it: with the state's offset from 3.00, bare in 2.00.
    void wDataHoraLeiaute(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc);
    void wHora(const char *id, const char *tag, const TDateTime &v, const char *desc);
    void wAlerta(const char *id, const char *tag, const char *desc, const QString &msg);
    void wGrupo(const QString &tag, const char *id = nullptr);
    void wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max);
    // What the model lacks for this layout: one alert naming the element.
    void wFalta(const char *id, const char *tag, const char *desc);
    void wInvalido(const char *id, const char *tag, const char *desc);

    int Modelo() const { return FCTe->ide.modelo; }
    bool V200() const { return FVersaoDF == TVersaoCTe::ve200; }
    bool V400() const { return FVersaoDF == TVersaoCTe::ve400; }
    // The apportioned quantity: three decimals in 4.00, two before.
    TpcnTipoCampo DefineArredondamentoQtdRat() const { return V400() ? tcDe3 : tcDe2; }

    std::unique_ptr<TGerador> FGerador;
    TCTe *FCTe;
    TCTeWOpcoes FOpcoes;
    TTimeZoneConf FTimeZoneConf;
    TVersaoCTe FVersaoDF = TVersaoCTe::ve400;
    QString FVersao;
    QString FChaveCTe;
};

} // namespace cte
