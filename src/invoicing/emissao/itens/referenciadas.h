#pragma once
// The NF-e and CF-e keys a note refers to (nota_referenciadas). A typed key is taken as its 44
// digits (a leading "NFe" or "CFe" dropped) and must pass the key's check digit and parts; a key
// already referenced by the note adds no row. Keys are compared as bound values, never as text of
// a filter.

#include "invoicing/emissao/itens/itens_banco.h"

#include <QSqlDatabase>

#include <optional>
#include <vector>

namespace nfeitens {

struct ChaveReferenciada {
    qint64 codigo = 0;
    QString chave;
};

// The key's 44 digits, or nothing when the text is not a valid key.
std::optional<QString> NormalizaChave(const QString& texto);

struct ResultadoReferenciada {
    bool adicionada = false;
    QString mensagem;  // to show; empty when none
};

ResultadoReferenciada AdicionarReferenciada(QSqlDatabase db, const NotaItens& nota, const QString& texto,
                                            const GeraChaveNFe& geraChave);
void ExcluirReferenciada(QSqlDatabase db, int loja, qint64 codigo);
std::vector<ChaveReferenciada> ListaReferenciadas(QSqlDatabase db, const NotaItens& nota);

}  // namespace nfeitens
