#pragma once
// TMDFeW (unit pmdfeMDFeW): writes one mdfe::TMDFe as the XML of an MDF-e (model 58) in layout 1.00 or
// 3.00 through its own TGerador. Data problems never raise: each becomes one alert of
// Gerador().ListaDeAlertas() and the text is written to its end; GerarXml is true only when no alert
// arose. What a layout does not hold (a 3.00 group in 1.00, the paper documents in 3.00) is an alert
// naming the element, never written.
//
// The writer computes the access key and writes back infMDFe.Id, Ide.cMDF (a code 0 is drawn once and
// kept) and Ide.cDV, so a second run gives the same bytes. Dates carry the offset of the writer's own
// TTimeZoneConf (a date read with an offset is written back as that moment). The CSRT enters only its
// hash over the key; it is never written nor put in an alert.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QString>

#include <memory>

namespace mdfe {

// One payment group infPag (the road modal's and the payment events').
void GerarInfPagMDFe(TGerador &g, const TinfPagCollectionItem &p);

// The options of the MDF-e writer (distinct from the generic writer's options).
class TGeradorOpcoesMDFe {
public:
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
};

class TMDFeW {
public:
    explicit TMDFeW(TMDFe *AOwner);
    ~TMDFeW();
    TMDFeW(const TMDFeW &) = delete;
    TMDFeW &operator=(const TMDFeW &) = delete;

    TGerador &Gerador() { return *FGerador; }
    TMDFe &MDFe() { return *FMDFe; }
    TGeradorOpcoesMDFe &Opcoes() { return FOpcoes; }
    // The writer's own time-zone setting (copied in by the component before writing).
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }
    TVersaoMDFe VersaoDF() const { return FVersaoDF; }

    int IdCSRT = 0;
    QString CSRT; // secret: only its hash over the key is written

    bool GerarXml();
    // The digits of infMDFe.Id followed by "-mdfe.xml".
    QString ObterNomeArquivo() const;
    // The 44-digit key of the last GerarXml.
    const QString &ChaveMDFe() const { return FChaveMDFe; }

    // The state, name and code of a municipality to write (the table completes them when asked).
    void AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                            const QString &vxMun, int vcMun);

private:
    // frame and the groups around the transport
    void GerarInfMDFe();
    void GerarIde();
    void GerarEmit();
    void GerarSeg();
    void GerarProdPred();
    void GerarLocal(const char *grupo, const char *nomeLocal, const TinfLocal &l);
    void GerarTot();
    void GerarLacres();
    void GerarAutXML();
    void GerarInfAdic();
    void GerarInfRespTec();
    void GerarSupl();
    void GerarAssinatura();
    QString Protocolo() const;
    // modal groups and the documents carried
    void GerarInfModal();
    void GerarRodo();
    void GerarInfANTT();
    void GerarValePed(const TvalePed &v);
    void GerarInfContratante();
    void GerarInfPag(const TMDFeLista<TinfPagCollectionItem> &l);
    void GerarVeicTracao();
    void GerarVeicReboque();
    void GerarProp(const Tprop &p, bool reboque);
    void GerarAereo();
    void GerarAquav();
    void GerarFerrov();
    void GerarInfDoc();
    void GerarUnidades(const TinfUnidTranspCTeCollection &l);
    void GerarPeri(const TPeriCTeCollection &l, const char *idMax);
    void GerarChave(const char *id, const char *tag, const QString &chave, const char *desc);
    // Whether an element can be written as its text (no indentation, prefix or validation-only run).
    bool textoDireto() const;
    // 44 digits that pass the key check.
    static bool chaveValida(const QString &chave);

    // field helpers over the generic writer
    void wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc);
    void wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc);
    void wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
              const char *desc);
    void wQtd(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
              const char *desc);
    void wData(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc);
    // A date-time of the layout: with the offset of the issuer's state in 3.00, without in 1.00.
    void wDataHora(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc);
    void wAlerta(const char *id, const char *tag, const char *desc, const QString &msg);
    void wInvalido(const char *id, const char *tag, const char *desc);
    void wGrupo(const QString &tag, const char *id = nullptr);
    void wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max);
    // An element the layout of this run does not hold, given in the model: named, not written.
    void wForaDoLeiaute(const char *id, const char *tag, const char *desc);

    bool V3() const { return FVersaoDF == ve300; }
    static bool vazio(const QString &s);

    std::unique_ptr<TGerador> FGerador;
    TMDFe *FMDFe;
    TGeradorOpcoesMDFe FOpcoes;
    TTimeZoneConf FTimeZoneConf;
    TVersaoMDFe FVersaoDF = ve300;
    QString FVersao;
    QString FChaveMDFe;
};

} // namespace mdfe
