// The monthly run over the database: rows replaced, results replaced, a second run the same, a
// failure leaving the employees before done and the failing one as he was.
#include "apoio_ponto.h"

#include "timeclock/apuracao/apuracao.h"

using namespace apoio_ponto;

namespace {

class PontoApuracao : public Base {
protected:
    // February 2026, employee c: every weekday and Saturday punched but the days given.
    void punhado(int c, const QList<int>& faltas = {})
    {
        for (int d = 1; d <= 28; ++d) {
            const QDate dia(2026, 2, d);
            // The first of February 2026 is a Sunday, so 1, 8, 15 and 22 get no punches, and
            // neither do the days in faltas.
            if (faltas.contains(d) || dia.dayOfWeek() == Qt::Sunday) continue;
            sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real) "
                               "values (%1, 'X', '%2', '08:00:00', '12:00:00', 'A', '08:00:00', '12:00:00')")
                    .arg(c).arg(dia.toString(Qt::ISODate)));
            // Saturday gets the morning period alone, 4 hours against the 8 of a weekday.
            if (dia.dayOfWeek() != Qt::Saturday)
                sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real) "
                                   "values (%1, 'X', '%2', '13:00:00', '17:00:00', 'P', '13:00:00', '17:00:00')")
                        .arg(c).arg(dia.toString(Qt::ISODate)));
        }
    }
    // Leaves out the punches (A and P), so what remains are the rows the run writes; a row left
    // over from an earlier run would show here too.
    QStringList geradas(int c)
    {
        return linhas(QStringLiteral("select to_char(data, 'DD/MM'), status, horai, horas, horai_real, horas_real, descricao, "
                                     "nome_vendedor from horas where codigo_vendedor = %1 and status not in ('A', 'P') "
                                     "order by data, status")
                          .arg(c));
    }
    // Returns one text per result row, so a result added beside the old one instead of replacing
    // it would fail the comparisons.
    QStringList resultado(int c)
    {
        return linhas(QStringLiteral("select mes_ano_apuracao, horas_trabalhadas, minutos_trabalhados, meta_horas, saldo_horas, "
                                     "saldo_minutos from apuracao_horas where codigo_funcionario = %1 order by pk")
                          .arg(c));
    }
};

TEST_F(PontoApuracao, MesGravadoEIgualNaSegundaVez)
{
    funcionario(901, QStringLiteral("ANA SOUZA"));
    funcionario(902, QStringLiteral("BRUNO INATIVO"), {}, QStringLiteral("N"));
    punhado(901, {6});
    // The inactive employee has a full month of punches, so his missing result can come only from
    // the N in ativo.
    punhado(902);
    sql(QStringLiteral("insert into ferias (codigo_funcionario, nome_funcionario, data_inicio, data_final) values "
                       "(901, 'ANA SOUZA', '2026-02-06', '2026-02-06')"));
    // a row of an earlier run, to be replaced
    sql(QStringLiteral("insert into horas (codigo_vendedor, data, status, horai, horas) values (901, '2026-02-10', 'G', '08:00:00', '09:00:00')"));
    QStringList nomes;
    ponto::AvancoApuracao avanco;
    avanco.aoFuncionario = [&nomes](int, int, const QString& n) { nomes << n; };
    EXPECT_EQ(ponto::ApurarMesBanco(banco(), 2026, 2, std::nullopt, avanco), 1);
    EXPECT_EQ(nomes, QStringList{QStringLiteral("ANA SOUZA")});
    const QStringList esperadas{
        QStringLiteral("01/02|R|08:00:00|16:00:00|08:00:00|16:00:00|** D.S.R. **|ANA SOUZA"),
        QStringLiteral("06/02|E|08:00:00|15:00:00|08:00:00|15:00:00|Ferias!|ANA SOUZA"),
        QStringLiteral("08/02|R|08:00:00|16:00:00|08:00:00|16:00:00|** D.S.R. **|ANA SOUZA"),
        QStringLiteral("15/02|R|08:00:00|16:00:00|08:00:00|16:00:00|** D.S.R. **|ANA SOUZA"),
        QStringLiteral("22/02|R|08:00:00|16:00:00|08:00:00|16:00:00|** D.S.R. **|ANA SOUZA")};
    EXPECT_EQ(geradas(901), esperadas);
    // 19 weekdays of 8 h, a Friday of vacation of 7 h, 4 Saturdays of 4 h, 4 Sundays of 8 h
    EXPECT_EQ(resultado(901), QStringList{QStringLiteral("02/2026|207|0|176|31|0")});
    EXPECT_TRUE(resultado(902).isEmpty());
    EXPECT_EQ(ponto::ApurarMesBanco(banco(), 2026, 2, 902), 0);  // typed by code, still skipped
    EXPECT_TRUE(resultado(902).isEmpty());

    // The rows and the result of the first run are in place now; a run that added to them would
    // double the rests and count their hours again.
    ponto::ApurarMesBanco(banco(), 2026, 2, 901);
    EXPECT_EQ(geradas(901), esperadas);
    EXPECT_EQ(resultado(901), QStringList{QStringLiteral("02/2026|207|0|176|31|0")});
}

TEST_F(PontoApuracao, FalhaNoTerceiroDeixaOsAnterioresFeitos)
{
    for (int c : {911, 912, 913, 914}) {
        funcionario(c, QStringLiteral("FUNC %1").arg(c));
        punhado(c);
    }
    // This run gives each of the four a result against the target of 176, the state the failing
    // run is measured by.
    ponto::ApurarMesBanco(banco(), 2026, 2, std::nullopt);
    const QStringList antes = geradas(913);
    ASSERT_EQ(antes.size(), 4);
    // The third employee's schedule goes bad and a vacation needs it; the others change too.
    sql(QStringLiteral("update vendedores set carga_horario_diaria = '8h' where codigo = 913"));
    // The new target of 100 marks who was computed again; 913 keeps 176.
    sql(QStringLiteral("update vendedores set carga_horaria_mensal = 100 where codigo in (911, 912, 914)"));
    try {
        ponto::ApurarMesBanco(banco(), 2026, 2, std::nullopt);
        ADD_FAILURE() << "apurado";
    } catch (const ponto::EApuracao& e) {
        EXPECT_EQ(e.codigo, 913);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("FUNC 913"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("carga_horario_diaria"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"8h\""))) << e.Message().toStdString();
    }
    // Section 3 counted from 0 is meta_horas: 100 shows that the results of 911 and 912 were kept
    // although the run failed after them.
    EXPECT_EQ(resultado(911).value(0).section(u'|', 3, 3), QStringLiteral("100"));
    EXPECT_EQ(resultado(912).value(0).section(u'|', 3, 3), QStringLiteral("100"));
    EXPECT_EQ(resultado(913).value(0).section(u'|', 3, 3), QStringLiteral("176"));  // as it was
    // The generated rows of 913 must survive as well, so his old rows may not be lost when his
    // computation throws.
    EXPECT_EQ(geradas(913), antes);
    EXPECT_EQ(resultado(914).value(0).section(u'|', 3, 3), QStringLiteral("176"));  // not reached
}

TEST_F(PontoApuracao, MesAnoDigitado)
{
    struct Caso {
        const char* texto;
        const char* mensagem;
    };
    // An empty message means accepted: 02/2026 and the blank mask pass. Letters fail with a
    // message of their own, months 13 and 0 fail as month, and year 0 as year.
    const Caso casos[] = {{"02/2026", ""}, {"  /    ", ""}, {"ab/2026", "Informação Invalida"},
                          {"13/2026", "Mês Invalido !"}, {"00/2026", "Mês Invalido !"}, {"01/0000", "Ano Invalido !"}};
    for (const Caso& c : casos) {
        ponto::MesAno m;
        // The input is plain ASCII, while the messages hold accented letters and need the UTF-8
        // conversion.
        EXPECT_EQ(ponto::ValidarMesAno(QString::fromLatin1(c.texto), &m), QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

}  // namespace
