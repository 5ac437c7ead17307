#pragma once
// What the clock's tests share: the test database's connections, the scripted boxes, a clock the
// test sets, and the employees and rows of the fixtures.

#include "platform/messagebox.h"
#include "timeclock/regras/marcacao.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace apoio_ponto {

QSqlDatabase banco();
QSqlDatabase outroBanco();
void sql(const QString& s, QSqlDatabase db = banco());
QStringList linhas(const QString& s, QSqlDatabase db = banco());  // each row's columns joined by '|'

class RelogioFixo : public ponto::RelogioServidor {
public:
    QDateTime agora;
    QDateTime Agora() override { return agora; }
};

// Employee `codigo` with his schedule (08:00 on weekdays and Saturdays, 8 h a day, 4 h on
// Saturdays, 176 h a month) and, when given, his identification number stored keyed.
void funcionario(int codigo, const QString& nome, const QString& numero = {}, const QString& ativo = QStringLiteral("S"));

class Base : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList mensagens() const;  // the texts shown, in order
    std::unique_ptr<platform::ScriptedMessageBox> caixas;
};

}  // namespace apoio_ponto
