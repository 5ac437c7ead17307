#pragma once
// The station's product settings (parametros_produtos) as rows of one binding table: column,
// caption and how the column stores the widget's value. The editor works on the parameter module's
// set in place, so every reader sees a confirmed change at once; a station without a row gets one
// (with the margin kept and the price adjusted) when the editor opens. Confirming posts, anything
// else (cancel, the close box) drops the changes.

#include "shell/principal/parametros/dmgerais.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <vector>

namespace ferramentas {

enum class CodificacaoParametro {
    Booleano,  // true / false
    SimNao,    // 'S' / 'N'
    Lista,     // an integer chosen from items "valor=legenda|..."
};

struct LigacaoParametro {
    const char* coluna;
    const char* legenda;
    CodificacaoParametro codificacao;
    const char* itens = nullptr;  // Lista: "1=...|2=..."
};

const std::vector<LigacaoParametro>& LigacoesParametrosProdutos();

class EditorParametrosProdutos {
public:
    // The set "ParametrosProdutos" of the module; its row is made when the station has none.
    EditorParametrosProdutos(QSqlDatabase db, int estacao, shell::ConjuntoParametros& conjunto);

    // The widget's value of a column: bool for Booleano and SimNao, the integer for Lista.
    QVariant Valor(const QString& coluna) const;
    void Definir(const QString& coluna, const QVariant& valor);
    bool Alterado() const { return conjunto_.Editando(); }
    void Confirmar();
    void Cancelar();

private:
    const LigacaoParametro& ligacao(const QString& coluna) const;

    QSqlDatabase db_;
    int estacao_;
    shell::ConjuntoParametros& conjunto_;
};

}  // namespace ferramentas
