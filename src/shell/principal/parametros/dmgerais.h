#pragma once
// The station's parameter module: one set per parameter table holding this station's rows, opened
// in a fixed order for the whole run. A form reads a parameter by column name and edits and posts
// the row in place. When a required set has no row, the rows are copied from station 1 (by column
// name; the table's defaults when station 1 has none) and the module opens again.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace shell {

// A station's rows of one parameter table, positioned on a current row.
class ConjuntoParametros {
public:
    ConjuntoParametros(QString nome, QString tabela, QString sql, bool obrigatorio);
    const QString& Nome() const { return nome_; }
    const QString& Tabela() const { return tabela_; }
    bool Obrigatorio() const { return obrigatorio_; }

    // Opens with the statement given (or the set's own), bound with the station.
    void Abrir(QSqlDatabase db, int estacao);
    void AbrirCom(QSqlDatabase db, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);
    void Fechar();
    bool Aberto() const { return aberto_; }
    int Linhas() const { return int(linhas_.size()); }
    bool Vazio() const { return linhas_.empty(); }
    int Posicao() const { return atual_; }
    void Mover(int linha);  // a browsing scroll

    bool TemCampo(const QString& coluna) const;
    QVariant Valor(const QString& coluna) const;  // null when the column or the row is missing
    QString Texto(const QString& coluna) const;
    bool Logico(const QString& coluna) const;     // BOOLEAN, 'S'/'N', 'T'/'F' or 1/0
    int Inteiro(const QString& coluna) const;
    // The current row, column by column (empty when there is none).
    QVariantMap Registro() const;
    // Editing in place: Definir puts the row into edit; Post writes the changed columns to the row
    // found by the table's primary key as it was read (its physical address when the table has no
    // key or the set does not read it); no row written is an error, nothing is taken as done.
    void Definir(const QString& coluna, const QVariant& valor);
    bool Editando() const { return editando_; }
    void Post();
    void Cancelar();

    // Hooks of the module.
    std::function<void(ConjuntoParametros&)> aposAbrir, aposPost, aposRolar, aposFechar;

private:
    QString nome_, tabela_, sql_;
    bool obrigatorio_;
    QSqlDatabase db_;
    int estacao_ = 0;
    bool aberto_ = false;
    std::vector<QSqlRecord> linhas_;
    std::vector<QString> ctids_;
    QStringList chave_;                        // the table's primary key columns, when the set reads them
    std::vector<std::vector<QVariant>> chaves_;  // their values per row, as read
    int atual_ = -1;
    bool editando_ = false;
    std::vector<QString> alterados_;
};

class TDMGerais {
public:
    TDMGerais();
    ~TDMGerais();

    // Creation: opens every set; copies the required rows from station 1 when missing and opens
    // again. Throws (naming the table) when a copy fails.
    void DataModuleCreate(QSqlDatabase db, int estacao);
    bool vQueryAtivas = false;
    int Estacao() const { return estacao_; }
    QSqlDatabase Conexao() const { return db_; }

    ConjuntoParametros& Conjunto(const QString& nome);  // throws on an unknown name
    ConjuntoParametros* Procurar(const QString& nome);
    const std::vector<std::unique_ptr<ConjuntoParametros>>& Conjuntos() const { return conjuntos_; }

    ConjuntoParametros& ParametrosNFE() { return Conjunto(QStringLiteral("ParametrosNFE")); }
    ConjuntoParametros& ParametrosAparencia() { return Conjunto(QStringLiteral("ParametrosAparencia")); }
    ConjuntoParametros& ParametrosVendas() { return Conjunto(QStringLiteral("ParametrosVendas")); }
    ConjuntoParametros& ParametrosCaixa() { return Conjunto(QStringLiteral("ParametrosCaixa")); }
    ConjuntoParametros& ParametrosBackup() { return Conjunto(QStringLiteral("ParametrosBackup")); }
    ConjuntoParametros& ParametrosAgenda() { return Conjunto(QStringLiteral("ParametrosAgenda")); }

    // The configuration run after open, post and browsing scroll of ParametrosNFE and
    // ParametrosAparencia once the main window exists. Subsystems add their part.
    std::function<bool()> janelaPrincipalExiste = [] { return false; };
    void RegistrarAtualizacao(std::function<void(TDMGerais&)> parte);
    void Atualizar();
    int Atualizacoes() const { return atualizacoes_; }

    // The rows given to this station (table names), by the last creation.
    const std::vector<QString>& Replicadas() const { return replicadas_; }

private:
    bool todosObrigatorios() const;
    void gancho(ConjuntoParametros& c);

    QSqlDatabase db_;
    int estacao_ = 0;
    std::vector<std::unique_ptr<ConjuntoParametros>> conjuntos_;
    std::vector<std::function<void(TDMGerais&)>> partes_;
    std::vector<QString> replicadas_;
    int atualizacoes_ = 0;
};

// Gives the station a row in each required table where it has none, copied column by column from
// station 1's row (every row of station 1 for the fiscal table, one per store), or made of the
// table's defaults when station 1 has none. Returns the tables that got rows. One transaction: a
// failure changes nothing and is thrown with the table's name.
std::vector<QString> ReplicarParametros(QSqlDatabase db, int estacao, const std::vector<QString>& tabelas);

// The columns of a table that a copy of a row carries, by name (without those the database numbers
// itself), and the select list that copies them with the station column replaced by the parameter.
void ColunasParaCopia(QSqlDatabase db, const QString& tabela, const QString& parametroEstacao, QStringList* colunas,
                      QStringList* valores);

// The module of the running program (set by the start-up; null before).
TDMGerais* DMGerais();
void DefinirDMGerais(TDMGerais* dm);

// The stores the fiscal parameters know (trade name, CNPJ, store number), by store.
struct EmpresaParametros {
    QString nomeFantasia, cnpj;
    int loja = 0;
};
std::vector<EmpresaParametros> EmpresasDosParametros(QSqlDatabase db);
// The station's own fiscal row of the store, copied by column name from any row of that store (or
// of store 1 when the store has none) when the station has none; answers the store whose row the
// station now has.
int GarantirParametrosNotaDaLoja(QSqlDatabase db, int estacao, int loja);
// The statement of the station's fiscal row of a store (:wE the station, :wL the store).
QString ConsultaParametrosNotaDaLoja();

}  // namespace shell
