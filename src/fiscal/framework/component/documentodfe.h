#pragma once

// One document of a component's list (a CT-e, an MDF-e) and the list itself: the XML it holds as
// UTF-8 bytes, signing with the QR-code supplement put into the signed bytes, validation of its modal
// block and then of the document, the signature check, its file name and saving, mail, and taking
// the authorisation protocol in. Each document kind declares its names (TDeclaracaoDocumento) and
// gives its model's fields through the hooks; the rules below hold for all of them.
//
// The bytes signed are the bytes sent and saved. A document loaded with its authorisation protocol
// keeps the bytes it came with: it is never generated nor signed again (its old signature would no
// longer cover it).

#include "fiscal/framework/component/dfe.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/signature.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/virautil.h"

#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The full name of a document's file: the name given (`ANomePadrao` when empty) as it stands when it
// holds a folder, else in the folder given (`APastaPadrao` when empty), with one "/" between.
QString CaminhoArquivoDocumento(QString ANome, QString APasta, const std::function<QString()> &ANomePadrao,
                                const std::function<QString()> &APastaPadrao);

// The signature check of every document of a list (items held by pointer, each with
// VerificarAssinatura and ErroValidacao): the errors of those that fail, one a line; `ANenhum` when
// the list is empty.
template <class Itens>
bool VerificarAssinaturas(Itens &AItens, const QString &ANenhum, QString &Erros)
{
    Erros.clear();
    if (AItens.empty()) {
        Erros = ANenhum;
        return false;
    }
    bool ok = true;
    for (auto &d : AItens)
        if (!d->VerificarAssinatura()) {
            ok = false;
            Erros += d->ErroValidacao + QStringLiteral("\r\n");
        }
    return ok;
}

// The names a document kind declares to the frame.
struct TDeclaracaoDocumento {
    QString Sigla;          // in messages: "CT-e"
    QString Nome;           // in validation messages: "Conhecimento"
    QString Sufixo;         // of its files: "-cte" (".xml", ".pdf")
    QByteArray Grupo;       // the signed group: "infCte"
    QByteArray Suplemento;  // the group after it: "infCTeSupl"
    QByteArray TagQRCode;   // inside that group: "qrCodCTe"
};

class TDocumentoDFe {
public:
    virtual ~TDocumentoDFe();
    TDocumentoDFe(const TDocumentoDFe &) = delete;
    TDocumentoDFe &operator=(const TDocumentoDFe &) = delete;

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }
    // Stores the text as UTF-8 (a text without an UTF-8 declaration gets one); a signed text is also
    // the signed XML, any other empties it.
    void SetXMLOriginal(const QByteArray &AXML);
    // The signed XML; signs first when not yet signed.
    const QByteArray &XMLAssinado();
    bool EstaAssinado() const { return !FXMLAssinado.isEmpty(); }
    // Loaded with its protocol (or authorised since): its bytes are the document.
    bool Protegido() const { return FProtegido; }

    QString NomeArq;
    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;

    QString NumID() const; // the 44 digits of the signed group's Id

    virtual QByteArray GerarXML() = 0;
    void Assinar();
    void Validar();
    bool VerificarAssinatura();
    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    bool GravarStream(QIODevice &AStream);
    QString CalcularNomeArquivo() const;
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());
    virtual QString CalcularPathArquivo() = 0;
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                     const QStringList &sCC = {}, const QStringList &Anexos = {}, const QStringList &sReplyTo = {});

    // The element of the document's own model ("CTe", "CTeOS", "MDFe").
    virtual QString ElementoDocumento() const = 0;

protected:
    TDocumentoDFe(RIDOzDFe &AOwner, const TDeclaracaoDocumento &ADeclaracao);

    // The model's fields the frame reads and fills.
    virtual QString IdDocumento() const = 0;
    virtual int NumeroDocumento() const = 0;
    virtual QString CNPJEmitente() const = 0;
    virtual TSignature &Assinatura() = 0;
    virtual void LimparQRCode() = 0;
    // Computes the QR-code text into the model and returns it.
    virtual QString GerarQRCode() = 0;
    // Whether the signed document is saved right away (not only once processed).
    virtual bool SalvarAoAssinar() = 0;
    // Whether the modal block is validated on its own first, its bytes (empty when missing) and schema.
    virtual bool ValidaModal() const { return true; }
    virtual QByteArray BlocoModal(const QString &ADocumento) const = 0;
    virtual QString SchemaModal(const QString &ADocumento) = 0;
    virtual QString SchemaDocumento() = 0;
    // The print component: whether one is set, where it writes its PDF, and the PDF of this document.
    virtual bool TemImpressao() const = 0;
    virtual QString PastaPDF() const = 0;
    virtual void ImprimirPDFDocumento() = 0;
    // Raises the document kind's own exception.
    virtual void LancarExcecao(const QString &AMensagem) const = 0;
    [[noreturn]] void Falhar(const QString &AMensagem) const;

    void RecusarSeProtegido(const QString &AOperacao) const;
    // Writes the model with `w` set from the component's settings `c` (alerts, accents, spaces,
    // indentation, municipalities, the component's own time zone, the CSRT) as the document's XML; a
    // file name given before follows a changed Id.
    template <class Escritor, class Configuracoes>
    QByteArray GerarCom(Escritor &w, Configuracoes &c, const QString &AIdAntes)
    {
        w.Gerador().Opcoes().FormatoAlerta = c.Geral().FormatoAlerta();
        w.Gerador().Opcoes().RetirarAcentos = c.Geral().RetirarAcentos;
        w.Gerador().Opcoes().RetirarEspacos = c.Geral().RetirarEspacos;
        w.Gerador().Opcoes().IdentarXML = c.Geral().IdentarXML;
        w.Opcoes().NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
        w.Opcoes().PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
        // the component's own zone: the process-wide one may belong to another instance
        w.TimeZoneConf() = c.WebServices().TimeZoneConf();
        w.IdCSRT = c.RespTec().IdCSRT;
        w.CSRT = c.RespTec().CSRT;
        w.GerarXml();
        SetXMLOriginal(w.Gerador().ArquivoFormatoXML().toUtf8());
        if (!NomeArq.isEmpty() && AIdAntes != IdDocumento())
            NomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(NomeArq).path());
        Alertas = w.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n"));
        return FXMLOriginal;
    }
    [[noreturn]] void FalharValidacao(const QString &AInicio, const QString &AErro);
    // The signed bytes the protocol `AProt` is for: its key (tag `ATagChave`) is this document's and
    // its digVal exactly the signature's DigestValue; empty when not.
    QByteArray AssinadoDoProtocolo(const QByteArray &AProt, const char *ATagChave) const;
    // The authorised envelope of the signed bytes with the protocol, kept as the document from then on.
    void Autorizar(TFormaEnvelope AForma, const QByteArray &AAssinado, const QByteArray &AProt);
    // After a reading: the bytes read are the document, and protected when they bring a protocol.
    void Lido(const QByteArray &AXML, const QString &ANProt);

    RIDOzDFe &FDFeOwner;
    const TDeclaracaoDocumento &FDeclaracao;
    QByteArray FXMLOriginal;
    QByteArray FXMLAssinado;
    bool FProtegido = false;
};

// The names and limits a list declares.
struct TDeclaracaoLista {
    QList<TElementoExterno> Tipos; // the outer elements a text of several documents may hold
    QString NenhumCarregado;       // "Nenhum CTe carregado"
    QString FalhaLeitura;          // "Falha ao ler o CT-e: "
    QString ChaveTamanho;          // the setting of the largest file: "CTe/TamanhoMaximoArquivo"
    qint64 (*TamanhoMaximo)() = nullptr;
    // Whether a load answers for what it added (else for the list's count: callers clear it first).
    bool CargaSoDoQueAcrescentou = true;
};

// The list of a component's documents; `Item` is built over the component `Owner`, and `Excecao` is
// the kind's exception.
template <class Item, class Owner, class Excecao>
class TListaDFe {
public:
    virtual ~TListaDFe() = default;
    TListaDFe(const TListaDFe &) = delete;
    TListaDFe &operator=(const TListaDFe &) = delete;

    Item &Add()
    {
        FItens.push_back(std::make_unique<Item>(FOwner));
        Preparar(*FItens.back());
        return *FItens.back();
    }
    Item &Insert(int Index)
    {
        auto it = FItens.insert(FItens.begin() + Index, std::make_unique<Item>(FOwner));
        Preparar(**it);
        return **it;
    }
    Item &Items(int Index) { return *FItens.at(static_cast<size_t>(Index)); }
    Item &operator[](int Index) { return Items(Index); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }
    // The first document of that key; nullptr when none.
    Item *PorChave(const QString &AChave)
    {
        const QString k = VIRaUtil::OnlyNumber(AChave);
        for (auto &d : FItens)
            if (!k.isEmpty() && d->NumID() == k)
                return d.get();
        return nullptr;
    }

    void Assinar()
    {
        for (auto &d : FItens)
            d->Assinar();
    }
    void Validar()
    {
        for (auto &d : FItens)
            d->Validar();
    }
    bool VerificarAssinatura(QString &Erros) { return VerificarAssinaturas(FItens, FDeclaracao.NenhumCarregado, Erros); }
    // Each document of the text ends at the close of its own outer element, whatever kinds are mixed.
    bool LoadFromString(const QByteArray &AXMLString, bool AGerar = false)
    {
        if (TemDeclaracaoDtd(AXMLString))
            throw Excecao(kMensagemDoctypeXml);
        const int antes = Count();
        for (const QByteArray &doc : CortarDocumentos(AXMLString, FDeclaracao.Tipos)) {
            Item &d = *FItens.emplace_back(std::make_unique<Item>(FOwner));
            if (!d.LerXML(doc)) {
                const QString erro = d.ErroValidacao;
                FItens.pop_back();
                throw Excecao(FDeclaracao.FalhaLeitura + erro);
            }
            if (AGerar)
                d.GerarXML();
        }
        return Count() > (FDeclaracao.CargaSoDoQueAcrescentou ? antes : 0);
    }
    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerar = false)
    {
        const QByteArray x = LerArquivoFiscal(CaminhoArquivo, FDeclaracao.TamanhoMaximo(), FDeclaracao.ChaveTamanho);
        const int antes = Count();
        const bool ok = LoadFromString(x, AGerar);
        if (ok)
            for (int i = antes; i < Count(); ++i)
                Items(i).NomeArq = CaminhoArquivo;
        return ok;
    }

protected:
    TListaDFe(Owner &AOwner, const TDeclaracaoLista &ADeclaracao) : FOwner(AOwner), FDeclaracao(ADeclaracao) {}
    // The defaults of a document added from the component's settings.
    virtual void Preparar(Item &AItem) = 0;

    Owner &FOwner;
    const TDeclaracaoLista &FDeclaracao;
    std::vector<std::unique_ptr<Item>> FItens;
};
