#pragma once
// What the goods-receipt windows share: an action run with its refusal shown as a warning (any
// other failure as an error), and the code look-ups of their fields.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace Entrada {

// True when the action ran through; a refusal of the goods-receipt rules is shown as a warning.
bool ExecutarAcaoEntrada(const std::function<void()>& acao);

// A look-up over `tabela` by its key (`codigo` unless told): the chosen key, nothing when cancelled.
struct PesquisaEntrada {
    QString tabela, colunaPesquisa, colunas, titulo, nome;
    QStringList descricoes;
    bool avancada = false;
    QString chave = QStringLiteral("codigo");  // the key column answered
};
// `filtro`: a fixed filter, program text (only numbers the program holds go into it).
std::optional<QVariant> PesquisarCodigoEntrada(QSqlDatabase db, const PesquisaEntrada& p, QWidget* pai,
                                               const QString& filtro = QString());

// The product registry opened modally from a code cell, to register the product about to be typed.
extern const QString kDicaCadastroProdutos;  // "Clique Aqui para Abrir Cadastro de Produtos..!"
void AbrirCadastroProdutos();

}  // namespace Entrada
