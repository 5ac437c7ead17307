#pragma once
// What the transport documents' readers share (CT-e, MDF-e): the entry by bytes as received or by
// text over the one safe intake, the reason a reading failed, the elements the model does not hold
// with their alerts, and whether the document came inside its envelope. Each reader supplies the
// reading of the parsed tree.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

namespace cte {

class TLeitorFiscal {
public:
    // The bounds of the intake: the largest document, the longest text, and what the document is
    // called in the messages ("um CT-e").
    TLeitorFiscal(qsizetype maxTamanho, qsizetype maxCampo, const QString &oQue);
    virtual ~TLeitorFiscal();

    // The document's bytes as received (any encoding its mark or declaration names).
    bool LerXml(const QByteArray &bytes);
    // The document's text.
    bool LerXml(const QString &texto);

    const QString &Erro() const { return FErro; }
    // The elements of the document that the model does not hold, each outermost one by its path.
    const QStringList &ElementosNaoLidos() const { return FNaoLidos; }
    // One alert per element not read (the writer's alert form).
    QStringList Alertas() const;
    // Whether the document came inside its envelope.
    bool Envelopado() const { return FEnvelopado; }

protected:
    // Reads the parsed tree (its UTF-8 bytes beside it); false with the reason in FErro.
    virtual bool ler(_xmlDoc *doc, const QByteArray &utf8) = 0;

    QString FErro;
    QStringList FNaoLidos;
    bool FEnvelopado = false;

private:
    template <class Entrada>
    bool lerEntrada(const Entrada &entrada);
    qsizetype FMaxTamanho, FMaxCampo;
    QString FOQue;
};

} // namespace cte
