#pragma once
// The DACTE family: ICTeImpressao, the CT-e component as its prints see it (loaded documents, file
// settings, model name, contingency key, events and voiding, filled by the component's adapter);
// the event and voiding as the prints read them; and RIDOzCTeDACTEClass, the abstract component
// with the DACTE options, the PDF sub-folder rule and the texts the layouts share. Text builders
// are pure functions of the document and the options; missing data gives an empty text.

#include "fiscal/print/componente.h"
#include "fiscal/transport/cte/model/cteexception.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QIODevice>
#include <QList>
#include <QString>

class RIDOzCTeDACTEClass;

struct TInfCorrecaoCTeImpressao {
    QString grupoAlterado;
    QString campoAlterado;
    QString valorAlterado;
    int nroItemAlterado = 0;
};

struct TInfGTVCTeImpressao {
    QString nDoc;
    QString id;
};

// One CT-e event: the request (InfEvento with its detEvento) and the authority's answer.
struct TEventoCTeImpressao {
    QString Id;
    QString chave;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    TpcnTipoAmbiente tpAmbiente = taProducao;
    int cOrgao = 0;
    // detEvento
    QString nProt;
    QString xJust;
    Currency vICMS, vTPrest, vCarga;
    QString UFIni, UFFim;
    QString xRegistro;
    QString nDoc;
    QString xOBS;
    QList<TInfGTVCTeImpressao> infGTV;
    QString xNome;
    double latitude = 0;
    double longitude = 0;
    QString nProtCE;
    QList<TInfCorrecaoCTeImpressao> infCorrecao;
    // RetInfEvento
    int cStat = 0;
    QString xMotivo;
    QString retnProt;
    TDateTime dhRegEvento;

    // cOrgao when set, else the state digits of the key
    int getcOrgao() const;
    QString getDescEvento() const;
    QString getTipoEvento() const;
};

// The voiding request and its answer.
struct TInutCTeImpressao {
    QString IDInutilizacao;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    int ano = 0;
    int Modelo = 0;
    int Serie = 0;
    int nCTIni = 0;
    int nCTFin = 0;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    TDateTime dhRecbto;
    QString xJust;
};

// The contingency data key (FS-DA and EPEC prints) computed from the CT-e alone: payer's state,
// emission digit, payer's CNPJ/CPF, service total, ICMS flags, day of emission, check digit.
QString GerarChaveContingenciaCTe(const cte::TCTe& c);

class ICTeImpressao : public TComponenteComImpressao {
public:
    virtual int QuantidadeConhecimentos() const = 0;
    virtual cte::TCTe* Conhecimento(int i) const = 0;
    // The file each exported CT-e went to, kept on the component's document item.
    virtual void DefinirNomeArqPDF(int i, const QString& arquivo) { (void)i, (void)arquivo; }
    virtual QString GetNomeModeloDFe() const { return QStringLiteral("CTe"); }
    virtual bool EmissaoPathCTe() const { return false; }
    virtual bool AdicionarLiteral() const { return false; }
    virtual QString GetPath(const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie,
                            const TDateTime& data, const QString& modelo) const = 0;
    virtual QString GerarChaveContingencia(const cte::TCTe& c) const { return GerarChaveContingenciaCTe(c); }
    virtual int QuantidadeEventos() const { return 0; }
    virtual const TEventoCTeImpressao* Evento(int) const { return nullptr; }
    virtual const TInutCTeImpressao* InutCTe() const { return nullptr; }

    RIDOzCTeDACTEClass* DACTE() const;
    void SetDACTE(RIDOzCTeDACTEClass* valor);
};

class RIDOzCTeDACTEClass : public RIDOzDFeReport, public TImpressaoLigada {
public:
    RIDOzCTeDACTEClass();

    ICTeImpressao* VIRaCTE() const { return static_cast<ICTeImpressao*>(ComponenteLigado()); }
    void SetVIRaCTE(TComponenteDFe* valor) { SetComponenteLigado(valor); }

    bool ImprimirHoraSaida = false;
    TpcnTipoImpressao TipoDACTE = tiSemGeracao;
    TpcnTamanhoPapel TamanhoPapel = tpA4;
    bool Cancelada = false;
    bool ExibeResumoCanhoto = false;
    bool EPECEnviado = false;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    QString Protocolo;
    QString ImprimirHoraSaida_Hora;
    bool ImprimeDescPorc = false;
    // A copy whose signature or digest does not hold: marked "SEM VALOR FISCAL", no protocol shown.
    bool SemValorFiscal = false;
    // The consultation address printed after the authenticity line of the header.
    QString URLConsulta = QStringLiteral("https://www.cte.fazenda.gov.br/portal");

    virtual void ImprimirDACTe(cte::TCTe* c = nullptr);
    virtual void ImprimirDACTePDF(cte::TCTe* c = nullptr);
    virtual void ImprimirDACTePDF(QIODevice* stream, cte::TCTe* c = nullptr);
    virtual void ImprimirEVENTO(cte::TCTe* c = nullptr);
    virtual void ImprimirEVENTOPDF(cte::TCTe* c = nullptr);
    virtual void ImprimirINUTILIZACAO(cte::TCTe* c = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(cte::TCTe* c = nullptr);

    QString GetSeparadorPathPDF(const QString& APath) const override;
    // The summary line of the receipt stub.
    QString GetTextoResumoCanhoto(const cte::TCTe& c) const;
    // The contingency key through the linked component, or from the CT-e alone.
    QString ChaveContingencia(const cte::TCTe& c) const;

protected:
    bool Aceita(const TComponenteDFe& componente) const override;
    [[noreturn]] void RecusarTipo() const override;
    // The given CT-e, or every loaded one.
    QList<cte::TCTe*> Documentos(cte::TCTe* c) const;
};

namespace dacte {

// The payer of the service: toma4 when it has a name, else the party toma3 names (none for others).
struct Parte {
    QString CNPJCPF, IE, xNome, fone;
    const cte::TEndereco* ender = nullptr;
};
Parte Tomador(const cte::TCTe& c);
// The PDF information of a DACTE and of its event and voiding prints.
QString TituloPDF(const cte::TCTe& c, const QString& prefixo = QStringLiteral("DACTE - Conhecimento nº "));
QString PalavrasChavePDF(const cte::TCTe& c);
// Every "<BR>" (any case, as an entity or bare) becomes a line break.
QString TrocarBR(QString texto);

}  // namespace dacte
