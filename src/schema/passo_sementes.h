#pragma once
// The seed step: gives the reference tables of a new or extended database their built-in rows
// (data/schema/alteracoes/sementes.txt, and the registers of data/reference), each table only while
// its probe finds it below its threshold, so that tables the users have filled are left alone.

#include "schema/migracao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace esquema {

struct Semente {
    enum class Sonda { Limite, Tabela, Contagem };
    enum class Condicao { Vazia, MenosDe, AteN };
    enum class Tipo { Linhas, Faltantes, Numeros, Municipios, Cfop, Barra };

    Tipo tipo = Tipo::Linhas;
    QString tabela;
    Sonda sonda = Sonda::Limite;
    int limite = 0;  // Sonda::Limite
    Condicao condicao = Condicao::Vazia;
    int limiar = 0;  // MenosDe, AteN
    int quantidade = 0;  // Numeros: 1 to quantidade; Barra: the position
    QStringList colunas;
    QList<QStringList> linhas;
    int linha = 0;
};

// Reads sementes.txt. Throws ErroDefinicao.
QList<Semente> LerSementes(const QString& arquivo);

class PassoSementes : public EtapaMigracao {
public:
    static constexpr const char* kRotulo = "Inserindo Registros Necessários...";

    PassoSementes(QList<Semente> sementes, QString pastaReferencia);
    static std::shared_ptr<PassoSementes> Carregar(const QString& pastaAlteracoes, const QString& pastaReferencia);

    const QList<Semente>& Sementes() const { return sementes_; }
    // The number of rows the seed's probe finds, and whether that number calls for the seed.
    static int Sondar(const ContextoMigracao& ctx, const Semente& s);
    static bool Semear(const Semente& s, int linhas);
    // Writes the seed's rows (the probe already decided).
    void Semeia(ContextoMigracao& ctx, const Semente& s) const;

    // A table below its threshold does not make the schema behind: the seeds run with a migration.
    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QList<Semente> sementes_;
    QString pastaReferencia_;
};

}  // namespace esquema
