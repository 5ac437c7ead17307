#pragma once

// What the distribution services of the transport documents (CT-e, MDF-e) ask and keep of the
// answer, read by the message unit (distdfe.cpp); each kind declares its tags and its differences in
// a TPedidoDistribuicao and keeps its own rules for the documents it saves.

#include "fiscal/framework/pcnconversao.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TGeradorOpcoes;

// How a document kind writes its distribution request.
struct TPedidoDistribuicao {
    const char *TagChave;     // "chCTe"
    const char *TagConsChave; // "consChCTe"
    const char *TagGrupoMsg;  // the element wrapping the message; empty for none
    bool ComUFAutor;          // the request names the author's state
    bool NSUDigitos;          // the NSUs go as their digits only
};

struct TValoresDistribuicao {
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    int cStat = 0;
    QString xMotivo;
    QString ultNSURetorno;
    QString maxNSU;
    struct Documento {
        QString NSU;
        QString schema;
        QByteArray XML;  // unpacked
        QString Erro;    // why it could not be unpacked or saved; empty when it was
        QString Arquivo; // where it was saved
    };
    QList<Documento> Documentos;

    // Empties the answer.
    void LimparRetorno();
    // The request of the values for the key `AChave` (its digits), as `APedido` declares it; false with
    // the writer's alerts in `AAlertas` when it cannot be written.
    bool GerarPedido(const TPedidoDistribuicao &APedido, const QString &AVersao, const QString &ANameSpace,
                     TpcnTipoAmbiente ATpAmb, int ACUFAutor, const QString &AChave,
                     const std::function<void(TGeradorOpcoes &)> &AAjustarOpcoes, QString &AXML,
                     QStringList &AAlertas) const;
    // The answer's status, NSUs and docZips; one damaged or oversized item never stops the others.
    // With `AGuardar`, each item unpacked is handed to it and every failure named by its NSU.
    // True when documents were found or none is left (137, 138).
    bool LerRetorno(const QString &ARetWS, const std::function<void(Documento &)> &AGuardar = {});
};
