/* A Bison parser, made by GNU Bison 3.8.2.  */

/* Bison interface for Yacc-like parsers in C

   Copyright (C) 1984, 1989-1990, 2000-2015, 2018-2021 Free Software Foundation,
   Inc.

   This program is free software: you can redistribute it and/or modify
   it under the terms of the GNU General Public License as published by
   the Free Software Foundation, either version 3 of the License, or
   (at your option) any later version.

   This program is distributed in the hope that it will be useful,
   but WITHOUT ANY WARRANTY; without even the implied warranty of
   MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
   GNU General Public License for more details.

   You should have received a copy of the GNU General Public License
   along with this program.  If not, see <https://www.gnu.org/licenses/>.  */

/* As a special exception, you may create a larger work that contains
   part or all of the Bison parser skeleton and distribute that work
   under terms of your choice, so long as that work isn't itself a
   parser generator using the skeleton or a modified version thereof
   as a parser skeleton.  Alternatively, if you modify or redistribute
   the parser skeleton itself, you may (at your option) remove this
   special exception, which will cause the skeleton and the resulting
   Bison output files to be licensed under the GNU General Public
   License without this special exception.

   This special exception was added by the Free Software Foundation in
   version 2.2 of Bison.  */

/* DO NOT RELY ON FEATURES THAT ARE NOT DOCUMENTED in the manual,
   especially those whose name start with YY_ or yy_.  They are
   private implementation details that can be changed or removed.  */

#ifndef YY_YY_GRAMMAR_TAB_H_INCLUDED
# define YY_YY_GRAMMAR_TAB_H_INCLUDED
/* Debug traces.  */
#ifndef YYDEBUG
# define YYDEBUG 0
#endif
#if YYDEBUG
extern int yydebug;
#endif
/* "%code requires" blocks.  */
#line 11 "grammar.y"

#include <string>

#include "vhdl/sema/semantics.h"

// The syntax error a parse met, kept by the parse itself (a file analysed
// while another is parsed has its own).
struct parse_error_t {
    std::string text;
    bool seen = false;
};

#line 62 "grammar.tab.h"

/* Token kinds.  */
#ifndef YYTOKENTYPE
# define YYTOKENTYPE
  enum yytokentype
  {
    YYEMPTY = -2,
    YYEOF = 0,                     /* "end of file"  */
    YYerror = 256,                 /* error  */
    YYUNDEF = 392,                 /* "invalid token"  */
    T_AMPERSAND = 258,             /* "&"  */
    T_TICK = 259,                  /* "'"  */
    T_LPAREN = 260,                /* "("  */
    T_RPAREN = 261,                /* ")"  */
    T_POWER = 262,                 /* "**"  */
    T_STAR = 263,                  /* "*"  */
    T_PLUS = 264,                  /* "+"  */
    T_COMMA = 265,                 /* ","  */
    T_MINUS = 266,                 /* "-"  */
    T_ASSIGN = 267,                /* ":="  */
    T_COLON = 268,                 /* ":"  */
    T_SEMICOLON = 269,             /* ";"  */
    T_LE = 270,                    /* "<="  */
    T_BOX = 271,                   /* "<>"  */
    T_LT = 272,                    /* "<"  */
    T_ARROW = 273,                 /* "=>"  */
    T_EQ = 274,                    /* "="  */
    T_GE = 275,                    /* ">="  */
    T_GT = 276,                    /* ">"  */
    T_BAR = 277,                   /* "|"  */
    T_BANG = 278,                  /* "!"  */
    T_NE = 279,                    /* "/="  */
    T_DOT = 280,                   /* "."  */
    T_SLASH = 281,                 /* "/"  */
    IDENTIFIER = 282,              /* IDENTIFIER  */
    DECIMAL_INTEGER = 283,         /* DECIMAL_INTEGER  */
    DECIMAL_REAL = 284,            /* DECIMAL_REAL  */
    CHARACTER_LITERAL = 287,       /* CHARACTER_LITERAL  */
    STRING_LITERAL = 288,          /* STRING_LITERAL  */
    BIT_STRING_B = 289,            /* BIT_STRING_B  */
    BIT_STRING_O = 290,            /* BIT_STRING_O  */
    BIT_STRING_X = 291,            /* BIT_STRING_X  */
    OPERATOR_SYMBOL = 292,         /* OPERATOR_SYMBOL  */
    ABS = 293,                     /* ABS  */
    ACCESS = 294,                  /* ACCESS  */
    AFTER = 295,                   /* AFTER  */
    ALIAS = 296,                   /* ALIAS  */
    ALL = 297,                     /* ALL  */
    AND = 298,                     /* AND  */
    ARCHITECTURE = 299,            /* ARCHITECTURE  */
    ARRAY = 300,                   /* ARRAY  */
    ASSERT = 301,                  /* ASSERT  */
    ATTRIBUTE = 302,               /* ATTRIBUTE  */
    BEGIN_ = 303,                  /* BEGIN_  */
    BLOCK = 304,                   /* BLOCK  */
    BODY = 305,                    /* BODY  */
    BUFFER = 306,                  /* BUFFER  */
    BUS = 307,                     /* BUS  */
    CASE = 308,                    /* CASE  */
    COMPONENT = 309,               /* COMPONENT  */
    CONFIGURATION = 310,           /* CONFIGURATION  */
    CONSTANT = 311,                /* CONSTANT  */
    DISCONNECT = 312,              /* DISCONNECT  */
    DOWNTO = 313,                  /* DOWNTO  */
    ELSE = 314,                    /* ELSE  */
    ELSIF = 315,                   /* ELSIF  */
    END = 316,                     /* END  */
    ENTITY = 317,                  /* ENTITY  */
    EXIT = 318,                    /* EXIT  */
    FILE_ = 319,                   /* FILE_  */
    FOR = 320,                     /* FOR  */
    FUNCTION = 321,                /* FUNCTION  */
    GENERATE = 322,                /* GENERATE  */
    GENERIC = 323,                 /* GENERIC  */
    GUARDED = 324,                 /* GUARDED  */
    IF = 325,                      /* IF  */
    INOUT = 326,                   /* INOUT  */
    IN = 327,                      /* IN  */
    IS = 328,                      /* IS  */
    LABEL = 329,                   /* LABEL  */
    LIBRARY = 330,                 /* LIBRARY  */
    LINKAGE = 331,                 /* LINKAGE  */
    LOOP = 332,                    /* LOOP  */
    MAP = 333,                     /* MAP  */
    MOD = 334,                     /* MOD  */
    NAND = 335,                    /* NAND  */
    NEW = 336,                     /* NEW  */
    NEXT = 337,                    /* NEXT  */
    NOR = 338,                     /* NOR  */
    NOT = 339,                     /* NOT  */
    NULL_ = 340,                   /* NULL_  */
    OF = 341,                      /* OF  */
    ON = 342,                      /* ON  */
    OPEN = 343,                    /* OPEN  */
    OR = 344,                      /* OR  */
    OTHERS = 345,                  /* OTHERS  */
    OUT = 346,                     /* OUT  */
    PACKAGE = 347,                 /* PACKAGE  */
    PORT = 348,                    /* PORT  */
    PROCEDURE = 349,               /* PROCEDURE  */
    PROCESS = 350,                 /* PROCESS  */
    RANGE = 351,                   /* RANGE  */
    RECORD = 352,                  /* RECORD  */
    REGISTER = 353,                /* REGISTER  */
    REM = 354,                     /* REM  */
    REPORT = 355,                  /* REPORT  */
    RETURN = 356,                  /* RETURN  */
    SELECT = 357,                  /* SELECT  */
    SEVERITY = 358,                /* SEVERITY  */
    SIGNAL = 359,                  /* SIGNAL  */
    SUBTYPE = 360,                 /* SUBTYPE  */
    THEN = 361,                    /* THEN  */
    TO = 362,                      /* TO  */
    TRANSPORT = 363,               /* TRANSPORT  */
    TYPE = 364,                    /* TYPE  */
    UNITS = 365,                   /* UNITS  */
    UNTIL = 366,                   /* UNTIL  */
    USE = 367,                     /* USE  */
    VARIABLE = 368,                /* VARIABLE  */
    WAIT = 369,                    /* WAIT  */
    WHEN = 370,                    /* WHEN  */
    WHILE = 371,                   /* WHILE  */
    WITH = 372,                    /* WITH  */
    XOR = 373,                     /* XOR  */
    POSPONED = 374,                /* POSPONED  */
    PURE = 375,                    /* PURE  */
    IMPURE = 376,                  /* IMPURE  */
    SHARED = 377,                  /* SHARED  */
    GROUP = 378,                   /* GROUP  */
    LITERAL = 379,                 /* LITERAL  */
    XNOR = 380,                    /* XNOR  */
    REJECT = 381,                  /* REJECT  */
    INERTIAL = 382,                /* INERTIAL  */
    UNAFFECTED = 383,              /* UNAFFECTED  */
    T_LBRACKET = 384,              /* "["  */
    T_RBRACKET = 385,              /* "]"  */
    SLL = 386,                     /* SLL  */
    SRL = 387,                     /* SRL  */
    SLA = 388,                     /* SLA  */
    SRA = 389,                     /* SRA  */
    ROL = 390,                     /* ROL  */
    ROR = 391                      /* ROR  */
  };
  typedef enum yytokentype yytoken_kind_t;
#endif

/* Value type.  */
#if ! defined YYSTYPE && ! defined YYSTYPE_IS_DECLARED
union YYSTYPE
{
#line 104 "grammar.y"

    vhdl_node_t *node;
    char *text;
    int code;
    group_entry_t *entry;

#line 220 "grammar.tab.h"

};
typedef union YYSTYPE YYSTYPE;
# define YYSTYPE_IS_TRIVIAL 1
# define YYSTYPE_IS_DECLARED 1
#endif




int yyparse (parse_error_t *error);


#endif /* !YY_YY_GRAMMAR_TAB_H_INCLUDED  */
