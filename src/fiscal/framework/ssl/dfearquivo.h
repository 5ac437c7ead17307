#pragma once
// What the programs that load a stored fiscal document (NF-e, CT-e) share: the file read within a
// size bound, the signed group's signature verified as read, and the group in canonical form with
// its values, so that a rewrite is compared with the document read.

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/exception.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace dfearquivo {

// The bytes of the file; raises Exception when it cannot be opened, when it is over `tamanhoMaximo`
// bytes (refused before it is read; the message names the setting `configuracao`), or when its
// depth, attributes or size pass the XML bounds.
QByteArray LerArquivo(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao);

// The element `tag` (first start tag to its last end tag) of UTF-8 bytes; empty when absent.
QByteArray ElementoDosBytes(const QByteArray &xml, const QByteArray &tag);

struct Verificacao {
    QString falha; // empty when the signature verified
    QString cnpjAssinante;
    QString nomeAssinante;
};
// Verifies the signature of the document element `documento` (UTF-8) over its group `grupo`.
Verificacao VerificarAssinatura(const QByteArray &documento, const QString &grupo);

// The group `grupo` of UTF-8 XML bytes in canonical form (C14N 1.0 of the element copied alone into
// a document of its own), and its values flattened as path and text, in document order.
struct Canonico {
    QByteArray c14n;
    QList<QPair<QString, QString>> valores;
};
Canonico CanonicoDoGrupo(const QByteArray &utf8, const char *grupo);

// Each value that differs between the document read and the one written, by its path.
QStringList Mudancas(const Canonico &lido, const Canonico &escrito, const QString &grupo);

// Writes the bytes to the file whole or not at all; raises Exception on failure.
void GravarArquivo(const QString &caminho, const QByteArray &bytes);

// Why a document is not authentic as read (its signature failed, or its protocol's digVal differs
// from the signature's DigestValue); empty when neither.
QString FalhaAutenticidade(const QString &falhaAssinatura, bool digValConfere);

// A stored document as read: its bytes kept as they came, and a signed one verified as read.
struct Carregado {
    QByteArray bytes;     // the file as read: a received document is kept as it came
    QStringList alertas;  // one per element the model does not hold (its values are only in `bytes`)
    bool envelopado = false;
    // A signed document is verified as read: its signature over the signed group, and the protocol's
    // digVal against the signature's DigestValue.
    bool assinada = false;
    QString falhaAssinatura; // empty when the signature verified
    bool comProtocolo = false;
    bool digValConfere = true;
    QString cnpjAssinante; // the signer's CNPJ (or CPF) digits and name, of a verified signature
    QString nomeAssinante;
};

// Reads the file (within `tamanhoMaximo` bytes, the setting `configuracao`) with `Leitor` into `doc`
// (left as it was on failure), verifying a signed one over `grupo` of its element `raiz(lido)`;
// `proc` is the document's protocol values. Raises Exception naming what is wrong.
template <class Leitor, class Documento, class Proc, class Raiz>
Carregado CarregarDocumento(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao, Documento &doc,
                            Proc Documento::*proc, Raiz raiz, const QString &grupo)
{
    const QByteArray bytes = LerArquivo(caminho, tamanhoMaximo, configuracao);
    Documento lido;
    Leitor leitor(&lido);
    if (!leitor.LerXml(bytes))
        throw Exception(leitor.Erro());
    Carregado c;
    c.bytes = bytes;
    c.envelopado = leitor.Envelopado();
    c.alertas = leitor.Alertas();
    const Proc &p = lido.*proc;
    c.assinada = !lido.signature.SignatureValue.isEmpty();
    c.comProtocolo = !p.nProt.isEmpty();
    if (c.assinada) {
        const QByteArray elemento = raiz(lido);
        const Verificacao v =
            VerificarAssinatura(ElementoNoEscopo(CodificacaoXML::NormalizarUTF8(c.bytes), elemento.constData()), grupo);
        c.falhaAssinatura = v.falha;
        c.cnpjAssinante = v.cnpjAssinante;
        c.nomeAssinante = v.nomeAssinante;
        c.digValConfere = !c.comProtocolo || p.digVal.trimmed() == lido.signature.DigestValue.trimmed();
    } else {
        c.digValConfere = !c.comProtocolo || p.digVal.isEmpty();
    }
    doc.Assign(lido);
    return c;
}

// What the summary of a stored document says of its signature and protocol, and the alerts of its
// reading: one line each.
struct EstadoLido {
    bool assinada = false;
    QString falhaAssinatura; // empty when the signature verified
    QString nProt;           // empty without protocol
    int cStat = 0;
    QString xMotivo;
    bool digValConfere = true;
    QString digVal, digestValue;
    QStringList alertas;
};
QStringList LinhasDoEstado(const EstadoLido &e);
// The lines of a document read with its protocol values `p` and signature `s`.
template <class Proc, class Assinatura>
QStringList LinhasDoEstado(const Carregado &c, const Proc &p, const Assinatura &s)
{
    EstadoLido e;
    e.assinada = c.assinada;
    e.falhaAssinatura = c.falhaAssinatura;
    e.nProt = p.nProt;
    e.cStat = p.cStat;
    e.xMotivo = p.xMotivo;
    e.digValConfere = c.digValConfere;
    e.digVal = p.digVal;
    e.digestValue = s.DigestValue;
    e.alertas = c.alertas;
    return LinhasDoEstado(e);
}

// A writer `w` set to write a document read again: accents and spaces kept, and the offset for the
// dates read without one (those with one are written back as that moment).
template <class Escritor>
void PrepararReescrita(Escritor &w)
{
    w.Gerador().Opcoes().RetirarAcentos = false;
    w.Gerador().Opcoes().RetirarEspacos = false;
    w.TimeZoneConf().SetModoDeteccao(tzManual);
    w.TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
}

// The document written by `w` with the signature option `assinatura`, in UTF-8.
template <class Escritor>
QByteArray EscreverBytes(Escritor &w, TpcnTagAssinatura assinatura)
{
    w.Opcoes().GerarTagAssinatura = assinatura;
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML().toUtf8();
}

// What a rewrite `saida` says of itself against the document read (`lidos`, UTF-8): nothing when its
// group `grupo` is canonically the one read; else the count and each value changed. When the document
// read was signed or authorised (`autenticado`), a changed group under the old signature would be a
// forged document: `semAssinatura` takes the signature and protocol away and writes again, and `saida`
// becomes that unsigned writing. `documento` names the document in the messages ("documento").
QStringList ConferirReescrita(const QByteArray &lidos, QByteArray &saida, const char *grupo, bool autenticado,
                              const std::function<QByteArray()> &semAssinatura, const QString &documento);

// The element inside `<infModal ...>` of a written document with the namespace `ns` on it, as its own
// schema validates it; empty when there is none.
QByteArray BlocoModal(const QString &xml, const QString &ns);

// The commands of a program over stored documents of one kind ("qvr-cte", "qvr-mdfe"):
//   <nome> resumo <arquivo> | reescrever <arquivo> <pasta>
// `resumo` returns the summary printed,
// `reescrever` the file written and its alerts; each raises Exception on a file it cannot read or
// write. Returns the exit status: 0 done, 1 the file could not be read or written, 2 wrong arguments.
struct Comandos {
    std::function<QString(const QString &arquivo)> resumo;
    std::function<QPair<QString, QStringList>(const QString &arquivo, const QString &pasta)> reescrever;
    QString usoExtra; // one more usage line of the program's own, when it has other commands
};
int ExecutarPrograma(const QStringList &args, const QString &nome, const Comandos &comandos);

// Writes a document read (`lidos`, its bytes as read; empty for one built in memory) again with `w`
// into `pasta`, under the writer's file name: signed as read when it was signed, otherwise with the
// empty signature element. The alerts are `alertas` (those of the reading), the writer's, those
// `chaves` returns after the writing (keys that disagree) and those of ConferirReescrita, where
// `retirar` takes the signature and protocol away. Returns the path written and the alerts; raises
// Exception on a file error.
template <class Escritor>
QPair<QString, QStringList> ReescreverDocumento(Escritor &w, const QByteArray &lidos, QStringList alertas, bool assinada,
                                                bool autorizada, const char *grupo, const QString &documento,
                                                const std::function<QStringList()> &chaves,
                                                const std::function<void()> &retirar, const QString &pasta)
{
    PrepararReescrita(w);
    QByteArray saida = EscreverBytes(w, assinada ? taSomenteSeAssinada : taSempre);
    alertas << w.Gerador().ListaDeAlertas() << chaves();
    if (!lidos.isEmpty())
        alertas << ConferirReescrita(
            CodificacaoXML::NormalizarUTF8(lidos), saida, grupo, assinada || autorizada,
            [&] {
                retirar();
                return EscreverBytes(w, taSempre);
            },
            documento);
    const QString caminho = QDir(pasta).filePath(w.ObterNomeArquivo());
    GravarArquivo(caminho, saida);
    return {caminho, alertas};
}


} // namespace dfearquivo
