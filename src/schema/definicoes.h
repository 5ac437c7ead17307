#pragma once
// The tables of the system as data: the files of data/schema/tables/ (one per business area) and
// data/schema/order.txt, read into TabelaDef/ColunaDef. The migration builds every statement from
// these definitions; nothing here touches a database.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace esquema {

// A definition file that cannot be read: the file, the line (0 when the whole file) and the fault.
class ErroDefinicao : public std::runtime_error {
public:
    ErroDefinicao(const QString& arquivo, int linha, const QString& mensagem);
    const QString& Arquivo() const { return arquivo_; }
    int Linha() const { return linha_; }
    const QString& Mensagem() const { return mensagem_; }

private:
    QString arquivo_;
    int linha_;
    QString mensagem_;
};

enum class TipoTabela { Base, Criada, Estacao, Auditoria, Legado };
enum class Origem { Criacao, Adicionada, Base };

// A column type as the catalog reports it: the name information_schema.columns gives in
// data_type, with its length or precision and scale (-1 where the type has none).
struct TipoColuna {
    QString nome;         // "integer", "character varying", "numeric", "timestamp without time zone", ...
    int tamanho = -1;     // character types: the maximum length
    int precisao = -1;    // numeric: the precision
    int escala = -1;      // numeric: the scale
    bool serial = false;  // SERIAL/BIGSERIAL: integer/bigint with a sequence default

    bool operator==(const TipoColuna&) const = default;
    // The type written as SQL (for messages): "character varying(60)", "numeric(14,2)".
    QString Texto() const;
};

// Reads a type as the definitions write it ("VARCHAR(60)", "NUMERIC(14,2)", "SERIAL"); false when
// the type is not one the schema uses.
bool InterpretaTipo(const QString& texto, TipoColuna* tipo);

// A foreign key: the columns of the table that refer, the table and columns referred to, and the
// actions ("ON UPDATE CASCADE ON DELETE CASCADE"), as written.
struct Referencia {
    QString nome;           // the constraint's name when the definition gives one
    QStringList colunas;    // referring columns
    QString tabela;         // referred table, as written
    QStringList colunasAlvo;  // referred columns (empty: the primary key)
    QString acoes;

    bool valida() const { return !tabela.isEmpty(); }
    // "FOREIGN KEY (A, B) REFERENCES T (X, Y) ON UPDATE CASCADE", with CONSTRAINT when named.
    QString Clausula() const;
};

struct ColunaDef {
    QString nome;
    QString tipo;        // as written: "NUMERIC(14,2)"
    QString clausula;    // as written: "NOT NULL DEFAULT 1 REFERENCES x(y)"
    Origem origem = Origem::Criacao;
    QString tipoAnterior;  // the "was" field
    QString adicao;        // the "add" field: type and clauses of the column pass's add
    int linha = 0;

    TipoColuna tipoFinal;  // tipo, read
    Referencia referencia;  // the REFERENCES of the clause, when it has one
    QString clausulaSemReferencia;  // the clause without its REFERENCES part

    // The column pass adds it when missing.
    bool adicionadaPelaMigracao() const { return origem == Origem::Adicionada || !adicao.isEmpty(); }
    // "NOME TYPE CLAUSE" for CREATE TABLE, with or without the reference.
    QString Definicao(bool comReferencia = true) const;
    // The type and clauses of the column pass's ADD COLUMN.
    QString DefinicaoAdicao(bool comReferencia = true) const;
};

// A table-level clause: a primary key, a unique key or a foreign key.
struct ChaveDef {
    QString texto;  // as written
    enum Tipo { Primaria, Unica, Estrangeira, Outra } tipo = Outra;
    QStringList colunas;  // key columns, or the referring columns of a foreign key
    Referencia referencia;  // foreign keys
    int linha = 0;
};

struct TabelaDef {
    QString nome;  // as written; a station table ends with "_*"
    TipoTabela tipo = TipoTabela::Criada;
    QList<ColunaDef> colunas;
    QList<ChaveDef> chaves;
    QStringList notas;
    QString arquivo;  // file name within tables/
    int linha = 0;

    bool estacao() const { return tipo == TipoTabela::Estacao; }
    // The name of the table in the database: a station table takes the station number (digits only,
    // validated by the caller); lower case, as the database holds unquoted names.
    QString NomeBanco(const QString& estacao = QString()) const;
    // Case-insensitive.
    const ColunaDef* coluna(const QString& nome) const;
    // Every foreign key of the table: the columns' REFERENCES and the table-level ones.
    QList<Referencia> Referencias() const;
    // The columns of the primary key, when the definitions give one.
    QStringList ChavePrimaria() const;
};

class Definicoes {
public:
    // Reads tables/*.tbl (in file-name order) and order.txt of the folder. Throws ErroDefinicao.
    static Definicoes Carregar(const QString& pasta);
    // The folder the program reads its definitions from: <QVR_SOURCE_DIR>/data/schema when that
    // variable is set; else the setting Geral/PastaEsquema; else data/schema beside the executable
    // (or in one of the three folders above it, as in a build tree).
    static QString PastaPadrao();

    const QList<TabelaDef>& Tabelas() const { return tabelas_; }
    // Case-insensitive; a station table by its written name ("TMPVENDAS1_*").
    const TabelaDef* Tabela(const QString& nome) const;
    // The definition that a database table name stands for: "tmpvendas1_3" is TMPVENDAS1_* when
    // the suffix is the given station's number.
    const TabelaDef* TabelaDoBanco(const QString& nomeBanco, const QString& estacao) const;

    // The table-creation list and the column pass's tables, as order.txt names them.
    const QStringList& OrdemCriacao() const { return ordemCriacao_; }
    const QStringList& OrdemColunas() const { return ordemColunas_; }
    bool NaOrdemCriacao(const QString& nome) const;

    int TotalColunas() const;
    // Faults of the data as a whole (names of order.txt without a definition, references to tables
    // not defined, created tables missing from the creation list, ...): one line each; empty when
    // sound.
    QStringList Problemas() const;

private:
    QList<TabelaDef> tabelas_;
    QHash<QString, int> indice_;  // lower-case name -> position
    QStringList ordemCriacao_;
    QStringList ordemColunas_;
    QString pasta_;
};

}  // namespace esquema
