/*
 * Models a fiscal event in both directions: the batch that is sent and the answer that comes back.
 * A caller adds items to TEventoNFe's Evento list and fills InfEvento and its detEvento; each item
 * also has room for its signature, its XML and its own RetInfEvento. TRetEventoNFe reuses
 * TInfEvento and TSignature, so an event read back has the same shape as one being sent. The lists
 * own their items through unique pointers, so classes that contain one cannot be copied with plain
 * assignment and offer CopiarDe instead.
 */
#pragma once
// The NF-e / NFC-e events (units pcnEventoNFe, pcnEnvEventoNFe, pcnRetEnvEventoNFe): the batch
// TEventoNFe with its writer of envEvento and its reader of stored event files, and the answer
// TRetEventoNFe read from retEnvEvento, retEvento or procEventoNFe.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// The message is stored as UTF-8, so accented text from what() has to be decoded as UTF-8 when
// shown.
class EventoException : public std::runtime_error {
public:
    explicit EventoException(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

// An owning list with New/Add/Items/Count; an index outside it raises std::out_of_range.
template <class T>
class TListaEvento {
public:
    // Each item has its own heap allocation, so the returned reference stays valid while the list
    // grows; it dies with Clear or with the list.
    T &New()
    {
        FItens.push_back(std::make_unique<T>());
        return *FItens.back();
    }
    T &Add() { return New(); }
    int Count() const { return static_cast<int>(FItens.size()); }
    // A negative index raises too: -1 cast to size_t becomes the largest value, which at()
    // rejects.
    T &Items(int i) { return *FItens.at(static_cast<size_t>(i)); }
    const T &Items(int i) const { return *FItens.at(static_cast<size_t>(i)); }
    T &operator[](int i) { return Items(i); }
    const T &operator[](int i) const { return Items(i); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<T>> FItens;
};

inline const QString kCondUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");
// SetxCondUso does not fall back to this text: a blank argument there gives kCondUsoCCe, whatever
// the event type.
inline const QString kCondUsoAtorInteressado = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e");

class TDestinatario {
public:
    QString UF, CNPJCPF, idEstrangeiro, IE;
};

class TitemPedidoCollectionItem {
public:
    Currency qtdeItem;
    int numItem = 0;
};
using TitemPedidoCollection = TListaEvento<TitemPedidoCollectionItem>;

class TautXMLEventoItem {
public:
    QString CNPJCPF;
    void Assign(const TautXMLEventoItem &o) { CNPJCPF = o.CNPJCPF; }
};
using TautXMLEventoCollection = TListaEvento<TautXMLEventoItem>;

// The itemPedido and autXML lists rule out the implicit assignment, so a field added here must
// also be added to CopiarDe or copies will lack it.
class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    const QString &xCondUso() const { return FxCondUso; }
    // An empty text stores the correction letter's condition of use.
    void SetxCondUso(const QString &v) { FxCondUso = v.trimmed().isEmpty() ? kCondUsoCCe : v; }
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor = taEmpresaEmitente;
    QString verAplic;
    TDateTime dhEmi;
    TpcnTipoNFe tpNF = tnSaida;
    QString IE;
    TDestinatario dest;
    Currency vNF, vICMS, vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;
    QString chNFeRef;
    TDateTime dhEntrega;
    QString nDoc;
    QString xNome;
    double latGPS = 0;
    double longGPS = 0;
    QString hashComprovante;
    TDateTime dhHashComprovante;
    QString nProtEvento;
    TautXMLEventoCollection autXML;
    TAutorizacao tpAutorizacao = taNaoPermite;

    // Every field, the lists item by item.
    void CopiarDe(const TDetEvento &o);

private:
    // Starts empty: the default text appears only once SetxCondUso is called, not on construction.
    QString FxCondUso;
};

class TInfEvento {
public:
    QString Id;
    // Starts as homologation, so production has to be set explicitly; since CopiarDe leaves it
    // out, a copy keeps the environment of its target.
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    // The stored value, or the key's state when 0.
    int cOrgao() const;
    // Storing 0 returns cOrgao() to the state taken from chNFe, so the result then follows the
    // key: a key starting with 35 gives 35.
    void SetcOrgao(int v) { FcOrgao = v; }
    QString chNFe;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    QString TipoEvento() const;
    QString DescEvento() const;
    static QString DescricaoTipoEvento(TpcnTpEvento tipo);
    // Every field but Id and tpAmb, detEvento included.
    void CopiarDe(const TInfEvento &o);

private:
    int FcOrgao = 0;
};

class TRetchNFePendCollectionItem {
public:
    QString ChavePend;
};
using TRetchNFePendCollection = TListaEvento<TRetchNFePendCollectionItem>;

class TRetInfEvento {
public:
    QString Id;
    QString NomeArquivo;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    // Starts as unmapped, unlike TInfEvento's teCCe, so an answer whose type was not read does not
    // pass for a correction letter.
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    TDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    QByteArray XML; // UTF-8
    void CopiarDe(const TRetInfEvento &o);
};

// Wraps the answer one level down, so a status is reached as
// retEvento.Items(0).RetInfEvento.cStat.
class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TListaEvento<TRetInfEventoCollectionItem>;

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    QString XML;
};
using TInfEventoCollection = TListaEvento<TInfEventoCollectionItem>;

class TRetEventoNFe {
public:
    qint64 idLote = 0;
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    // LerXml takes no argument, so the text to parse has to be in this reader before it is called.
    TLeitor &Leitor() { return FLeitor; }
    int cStat = 0;
    int cOrgao = 0;
    QString xMotivo;
    TRetInfEventoCollection retEvento;
    // This member and signature exist with default values even when the answer holds no event;
    // check temEvento before relying on them.
    TInfEvento InfEvento;
    TSignature signature;
    QByteArray XML;
    bool temEvento = false; // an evento element was read

    bool LerXml();

private:
    TLeitor FLeitor;
};

class TEventoNFe {
public:
    TGerador &Gerador() { return FGerador; }
    qint64 idLote = 0;
    TInfEventoCollection Evento;
    QString Versao = QStringLiteral("1.00");

    bool GerarXML();
    bool LerXML(const QString &CaminhoArquivo);
    bool LerXMLFromString(const QString &AXML);
    QString ObterNomeArquivo(TpcnTpEvento tpEvento) const;

private:
    void GerarDetEvento(const TInfEvento &ev);
    TGerador FGerador;
};

// The schema of an event type's detEvento (schErro for a type without one).
TSchemaNFe SchemaDoEvento(TpcnTpEvento tipo);
// The event's 6-digit code reader for NF-e (110112 is the cancellation by substitution).
TpcnTpEvento TpEventoNFeDeCodigo(const QString &codigo);
