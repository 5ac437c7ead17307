#pragma once

// The DF-e distribution messages (units pcnDistDFeInt, pcnRetDistDFeInt), shared by the NF-e, CT-e
// and MDF-e distribution services: each passes its own tags and document kind.
//
// The answer carries each document as a docZip: base64 of a gzip stream. The reader never lets one
// item stop the others: an item it cannot decode (an unknown schema, damaged base64 or gzip, more
// than TRetDistDFeInt::TamanhoMaximoDocumento bytes once inflated, content that is not XML) stays in
// the list with its NSU, its text as received and the cause in `Erro`, and reading goes on, so the
// caller always learns ultNSU.

#include "fiscal/framework/gerador.h"
#include "fiscal/nfe/mensagens/colecao.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The request.
class TDistDFeInt {
public:
    TDistDFeInt(const QString &AVersao, bool AGerarcUFAutor, const QString &AtagchDFe, const QString &AtagconsChDFe,
                const QString &AtagGrupoMsg, const QString &ANameSpace);

    TGerador &Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString Chave;
    QString Versao;
    QString NameSpace; // the attribute as written: xmlns="..."
    QString tagGrupoMsg;
    QString tagconsChDFe;
    QString tagchDFe;
    bool GerarcUFAutor = true;

    // True without alerts. One query group: NSU, else the key, else the last NSU.
    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
};

// A document's summary, also filled from a full document.
class TresDFe {
public:
    QString chDFe;
    QString CNPJCPF;
    QString xNome;
    QString IE;
    TDateTime dhEmi;
    TpcnTipoNFe tpNF = tnSaida;
    Currency vNF;
    QString digVal;
    TDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitDFe = snAutorizado;
};

// An event's summary.
class TresEvento {
public:
    int cOrgao = 0;
    QString CNPJCPF;
    QString chDFe;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString tpEventoCodigo; // the six digits as received
    int nSeqEvento = 0;
    QString xEvento;
    TDateTime dhRecbto;
    QString nProt;
};

class TDetEventoCTe {
public:
    QString chCTe;
    QString modal;
    TDateTime dhEmi;
    QString nProt;
    TDateTime dhRecbto;
};

class TDetEventoEmit {
public:
    QString CNPJ;
    QString IE;
    QString xNome;
};

class TitensAverbadosCollectionItem {
public:
    TDateTime dhEmbarque;
    TDateTime dhAverbacao;
    QString nDue;
    int nItem = 0;
    int nItemDue = 0;
    int qItem = 0;
    int motAlteracao = 0;
};

class TprocEvento_DetEvento {
public:
    QString versao;
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xCorrecao;
    int tpAutor = 0;
    QString verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit; // "emit" is a Qt keyword
    std::vector<TitensAverbadosCollectionItem> itensAverbados;
};

class TprocEvento_RetInfEvento {
public:
    QString Id;
    QString tpAmb;
    QString verAplic;
    QString cOrgao;
    QString cStat;
    QString xMotivo;
    QString chDFe;
    QString tpEvento;
    QString xEvento;
    QString nSeqEvento;
    QString CNPJDest;
    QString emailDest;
    QString cOrgaoAutor;
    TDateTime dhRegEvento;
    QString nProt;
};

// A full event.
class TprocEvento {
public:
    QString Id;
    int cOrgao = 0;
    QString tpAmb;
    QString CNPJ;
    QString chDFe;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString tpEventoCodigo;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
public:
    QString NSU;
    QString schemaTexto; // the schema attribute as received
    TSchemaDFe schema = schresNFe;
    QString InfZip;      // the base64 content as received
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML;         // the unpacked document (UTF-8 declaration in front)
    QString NomeArq;     // full path given by the service
    QString Erro;        // why the item could not be decoded or named; empty when it was
};

using TdocZipCollection = TColecaoMensagem<TdocZipCollectionItem>;

// The answer.
class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(const QString &AtpDFe);

    // The most a docZip may inflate to.
    static constexpr qsizetype TamanhoMaximoDocumento = 16 * 1024 * 1024;

    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    TDateTime dhResp;
    QString ultNSU;
    QString maxNSU;
    QString XML; // the answer as received
    TdocZipCollection &docZip() { return FdocZip; }
    const TdocZipCollection &docZip() const { return FdocZip; }
    const QString &tpDFe() const { return FtpDFe; }
    // Items that could not be decoded.
    int ItensComErro() const;

    // False when there is no retDistDFeInt element.
    bool LerXml();
    bool LerXMLFromFile(const QString &ACaminho);

    // base64, then gzip (or zlib) inflated to at most ALimite bytes; raises with the cause.
    static QByteArray Descompactar(const QString &ABase64, qsizetype ALimite = TamanhoMaximoDocumento);

    // Every docZip of an answer's text, each unpacked on its own: a damaged or oversized one keeps
    // its cause, the others are still read.
    struct DocZipLido {
        QString NSU;
        QString schema;
        QByteArray XML; // unpacked
        QString Erro;   // why it could not be unpacked; empty when it was
    };
    static QList<DocZipLido> LerDocZips(const QString &AResposta);

private:
    void LerDocumento(TdocZipCollectionItem &AItem, const QString &ADoc);

    TLeitor FLeitor;
    TdocZipCollection FdocZip;
    QString FtpDFe;
};
