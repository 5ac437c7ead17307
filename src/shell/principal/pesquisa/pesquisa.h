#pragma once
// The generic look-up: a table, a key, a fixed filter of the program's own text, a select list and
// the column searched. The searched column is only ever an entry of the configured select list
// (chosen by index); the typed value is always bound. Text is searched without regard to case,
// decimals take a decimal comma, and an aliased expression is searched by its expression.

#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace shell {

enum class TPesquisaDadosTipoPesquisa { pdAvancada, pdSimples };

struct ConfigPesquisa {
    QString tabela;
    QString chave;
    QString colunaPesquisa;
    QString colunas;      // the select list as written ("codigo, nome,un")
    QString filtro;       // the fixed filter, program text
    QString titulo = QStringLiteral("Pesquisa De ");
    TPesquisaDadosTipoPesquisa tipo = TPesquisaDadosTipoPesquisa::pdSimples;
    QStringList descricoes;
    QList<int> tamanhos;
    int numeroColunas = 0;
    int largura = 0, comprimento = 0;
    // The storage name of the window's layout (the calling form's prefix and the look-up's name);
    // the table's when empty.
    QString nome;
};

class TPesquisaDados {
public:
    enum Tipo { Texto, Inteiro, Numero, Data, Outro };
    struct Consulta {
        QString sql;
        funcoes::Parametros parametros;
        QString erro;     // a value that does not convert, or a refused one
        bool vazia = false;
    };

    TPesquisaDados(QSqlDatabase db, ConfigPesquisa c);
    const ConfigPesquisa& Config() const { return c_; }
    QSqlDatabase Conexao() const { return db_; }

    // The entries of the select list (a CASE … END AS alias entry gives its expression; another
    // aliased expression gives the expression before " AS ").
    static QStringList Entradas(const QString& selectColunas);
    QStringList Entradas() const { return entradas_; }
    QString ListaSelect() const;
    QString Filtro() const;
    int IndiceColunaPesquisa() const;
    // The type of an entry, from what the database says of it.
    Tipo TipoEntrada(int indice);

    Consulta Vazia() const;
    // Simple window: the configured column, contains the text, earliest first.
    Consulta Simples(const QString& texto) const;
    // Advanced window: the entry chosen by index, by its type.
    Consulta Avancada(int indice, const QString& texto);

private:
    QSqlDatabase db_;
    ConfigPesquisa c_;
    QStringList entradas_;
    std::optional<std::vector<Tipo>> tipos_;
};

}  // namespace shell
